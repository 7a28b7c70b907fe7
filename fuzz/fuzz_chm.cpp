// Feeds arbitrary bytes to the help engine as a help file. chmlib only opens
// files by name, so the bytes go to an in-memory file reached through /proc.
// The page and sitemap parsers get raw bytes of their own in fuzz_html; here
// they only see what a help file hands them, which keeps one run cheap.

#include "HelpBook.h"
#include "PageGuard.h"
#include "SystemInfo.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

int memoryFile()
{
    static const int fd = [] {
        const int created = memfd_create("fuzz-chm", 0);
        if (created < 0)
            std::abort();
        return created;
    }();
    return fd;
}

const QString &memoryPath()
{
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(memoryFile());
    return path;
}

bool store(const uint8_t *data, size_t size)
{
    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0)
        return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t written = pwrite(fd, data + done, size - done, off_t(done));
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)SystemInfo::parse(bytes);

    if (!store(data, size))
        return 0;
    const auto book = HelpBook::open(memoryPath());
    if (!book)
        return 0;
    if (const auto page = book->text(book->defaultTopic()))
        (void)PageGuard::renderable(*page);
    for (const SitemapEntry &entry : book->contents()) {
        if (const auto page = book->text(HelpBook::internalPath(entry.local)))
            (void)PageGuard::renderable(*page);
    }
    (void)book->object(QStringLiteral("/#STRINGS"));
    (void)book->object(QStringLiteral("/#TOPICS"));
    return 0;
}
