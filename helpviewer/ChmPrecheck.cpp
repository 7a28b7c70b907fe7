/*
 * Decides whether chmlib may be given a help file by reading the headers it relies on. readLayout
 * takes the ITSF and ITSP headers into a Layout of directory geometry. validIndex walks every
 * chunk reachable from the index root. find follows the index to one name the way chmlib does.
 * acceptable runs these in that order, looks up the three compression objects, and checks the
 * control data when section 0 holds it. Every step seeks the shared QFile itself, so none relies
 * on where another left the position.
 */
#include "ChmPrecheck.h"

#include "ChmFormat.h"

#include <QFile>
#include <QList>

#include <optional>

namespace ChmPrecheck {

namespace {

using namespace ChmFormat;

// Directory chunks are 4 or 8 KiB in every help compiler's output.
constexpr quint64 kMaxChunk = 1u << 20;
// chmlib's own limit on names in the directory.
constexpr quint64 kMaxName = 512;
// chmlib reads the control data into a buffer of this size.
constexpr quint64 kMaxControlData = 0x1000;

// Where the directory lies. Chunk n sits at chunkBase + n * chunkLength, for n below chunkCount. A
// negative indexRoot makes lookups start at indexHead instead. dataOffset is where section 0
// content begins.
struct Layout
{
    quint64 chunkBase = 0; // first directory chunk
    quint64 chunkLength = 0;
    quint64 chunkCount = 0;
    qint32 indexRoot = -1;
    qint32 indexHead = 0;
    quint64 dataOffset = 0;
};

// One listing entry: its section number, its start relative to that section's data, and its
// length.
struct Entry
{
    quint64 space = 0;
    quint64 start = 0;
    quint64 length = 0;
};

// Missing is an absent name, which acceptable tolerates; Malformed is a directory that cannot be
// walked within its bounds, and it refuses the file.
enum class Lookup
{
    Found,
    Missing,
    Malformed
};

std::optional<Layout> readLayout(QFile &file)
{
    const quint64 size = quint64(file.size());
    const QByteArray head = file.read(0x60);
    // 0x58 bytes hold a version 2 header up to the directory length at 0x50; version 3 adds the
    // data offset at 0x58, hence the 0x60 checked below.
    if (head.size() < 0x58 || !head.startsWith("ITSF"))
        return std::nullopt;
    const quint64 version = littleEndian<quint32>(head, 4);
    if ((version != 2 && version != 3) || (version == 3 && head.size() < 0x60))
        return std::nullopt;
    const quint64 dirOffset = littleEndian<quint64>(head, 0x48);
    const quint64 dirLength = littleEndian<quint64>(head, 0x50);
    // dirOffset is checked against size first, so size - dirOffset cannot wrap. The 0x54 minimum
    // is the ITSP header read next.
    if (dirOffset > size || dirLength > size - dirOffset || dirLength < 0x54)
        return std::nullopt;
    Layout layout;
    // Version 2 has no data offset field; its content follows the directory.
    layout.dataOffset = version == 3 ? littleEndian<quint64>(head, 0x58) : dirOffset + dirLength;
    if (layout.dataOffset > size)
        return std::nullopt;

    if (!file.seek(qint64(dirOffset)))
        return std::nullopt;
    const QByteArray dir = file.read(0x54);
    if (dir.size() < 0x54 || !dir.startsWith("ITSP"))
        return std::nullopt;
    const quint64 headerLength = littleEndian<quint32>(dir, 8);
    layout.chunkLength = littleEndian<quint32>(dir, 0x10);
    layout.chunkCount = littleEndian<quint32>(dir, 0x2C);
    layout.indexRoot = qint32(littleEndian<quint32>(dir, 0x1C));
    layout.indexHead = qint32(littleEndian<quint32>(dir, 0x20));
    // At least 0x20 bytes keeps the chunk header fields in range, keeps the chunkLength - first
    // subtractions from wrapping, and makes the division below safe.
    if (headerLength > dirLength || layout.chunkLength < 0x20 || layout.chunkLength > kMaxChunk)
        return std::nullopt;
    // Only chunks wholly inside the directory count. With dirLength 0x2054, headerLength 0x54 and
    // chunkLength 0x1000, that is at most 2.
    if (layout.chunkCount > (dirLength - headerLength) / layout.chunkLength)
        return std::nullopt;
    layout.chunkBase = dirOffset + headerLength;
    return layout;
}

// Walks a chunk's entries with bounds checks that chmlib does not make.
class ChunkReader
{
public:
    // m_chunk is held by reference, so the chunk must outlive the reader. end is the chunk length
    // minus its free space.
    ChunkReader(const QByteArray &chunk, qsizetype from, qsizetype end)
        : m_chunk(chunk), m_at(from), m_end(end)
    {
    }

    bool atEnd() const { return m_at >= m_end; }
    bool failed() const { return m_failed; }

    // Seven bits per byte, high bit meaning more bytes follow, most significant first: 0x81 0x00
    // gives 128. Nine bytes all with the high bit set, or running past end, set failed and give 0.
    quint64 number()
    {
        quint64 value = 0;
        for (int i = 0; i < 9 && m_at < m_end; ++i) {
            const auto byte = static_cast<unsigned char>(m_chunk[m_at++]);
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return value;
        }
        m_failed = true;
        return 0;
    }

    // A name as chmlib compares it: a C string, so it ends at a NUL.
    QByteArray name()
    {
        const quint64 length = number();
        // A length from a failed number is not used. A name longer than chmlib's limit, or than
        // what is left of the chunk, fails the reader.
        if (m_failed || length > kMaxName || qsizetype(length) > m_end - m_at) {
            m_failed = true;
            return {};
        }
        QByteArray bytes = m_chunk.mid(m_at, qsizetype(length));
        m_at += qsizetype(length);
        const qsizetype nul = bytes.indexOf('\0');
        return nul < 0 ? bytes : bytes.left(nul);
    }

private:
    const QByteArray &m_chunk;
    qsizetype m_at;
    qsizetype m_end;
    bool m_failed = false;
};

// qstricmp ignores case and stops at the first NUL, which is why name() cuts names at their NUL.
int compareNoCase(const QByteArray &a, const QByteArray &b)
{
    return qstricmp(a.constData(), b.constData());
}

// Every chunk that a lookup can reach parses within its bounds, and the index
// has no loop: chmlib follows it from the root for every name it is asked for,
// with no bounds of its own and no limit on the steps.
bool validIndex(QFile &file, const Layout &layout)
{
    // Unseen pages are unread, Open ones are on the current path, and Done ones are fully checked.
    // Reaching an Open page again is a loop.
    enum State : char
    {
        Unseen,
        Open,
        Done
    };
    // The walk keeps its path in this list instead of recursing, so a long chain of chunks costs
    // heap rather than call stack.
    struct Frame
    {
        qint64 page;
        QList<qint64> children;
        qsizetype next = 0;
    };
    QList<char> state(qsizetype(layout.chunkCount), Unseen);
    QList<Frame> stack;

    const auto enter = [&](qint64 page) {
        if (page < 0 || quint64(page) >= layout.chunkCount || state[page] == Open)
            return false;
        // A page reached from several parents is read and checked once.
        if (state[page] == Done)
            return true;
        // page is below chunkCount, so this offset lies inside the directory readLayout bounded.
        if (!file.seek(qint64(layout.chunkBase + quint64(page) * layout.chunkLength)))
            return false;
        const QByteArray chunk = file.read(qint64(layout.chunkLength));
        if (quint64(chunk.size()) != layout.chunkLength)
            return false;
        Frame frame{page, {}};
        // A chunk of any other kind gets no children and passes; find treats reaching one as a
        // missing name.
        const bool listing = chunk.startsWith("PMGL");
        if (listing || chunk.startsWith("PMGI")) {
            const quint64 first = listing ? 0x14 : 0x08;
            const quint64 freeSpace = littleEndian<quint32>(chunk, 4);
            // Free space must leave the entries' start in place, so the reader's end never falls
            // before its start.
            if (freeSpace > layout.chunkLength - first)
                return false;
            ChunkReader reader(chunk, qsizetype(first), qsizetype(layout.chunkLength - freeSpace));
            while (!reader.atEnd()) {
                (void)reader.name();
                // A listing entry carries space, start and length; an index entry carries one
                // child page.
                if (listing) {
                    for (int field = 0; field < 3; ++field)
                        (void)reader.number();
                } else {
                    // The child is taken as a signed 32-bit page, so 0xFFFFFFFF becomes -1 and
                    // enter() refuses it.
                    frame.children.append(qint64(qint32(reader.number())));
                }
                if (reader.failed())
                    return false;
            }
        }
        state[page] = Open;
        stack.append(std::move(frame));
        return true;
    };

    // The walk starts where find starts.
    if (!enter(layout.indexRoot < 0 ? layout.indexHead : layout.indexRoot))
        return false;
    while (!stack.isEmpty()) {
        Frame &top = stack.last();
        // With all children seen, the page leaves the path as Done.
        if (top.next == top.children.size()) {
            state[top.page] = Done;
            stack.removeLast();
            continue;
        }
        // One bad chunk anywhere below refuses the whole index.
        if (!enter(top.children[top.next++]))
            return false;
    }
    return true;
}

// Follows the index from its root to the listing chunk, as chmlib does.
Lookup find(QFile &file, const Layout &layout, const QByteArray &name, Entry &entry)
{
    qint64 page = layout.indexRoot < 0 ? layout.indexHead : layout.indexRoot;
    // A well-formed index is visited once per level; more means a loop.
    for (quint64 step = 0; step <= layout.chunkCount; ++step) {
        // -1 is what an index chunk yields when even its first entry sorts after the name.
        if (page == -1)
            return Lookup::Missing;
        if (page < 0 || quint64(page) >= layout.chunkCount ||
            !file.seek(qint64(layout.chunkBase + quint64(page) * layout.chunkLength)))
            return Lookup::Malformed;
        const QByteArray chunk = file.read(qint64(layout.chunkLength));
        if (quint64(chunk.size()) != layout.chunkLength)
            return Lookup::Malformed;
        // The free space field is at offset 4 in both chunk kinds; the 0x20 minimum keeps it in
        // range.
        const quint64 freeSpace = littleEndian<quint32>(chunk, 4);
        if (chunk.startsWith("PMGL")) {
            if (freeSpace > layout.chunkLength - 0x14)
                return Lookup::Malformed;
            ChunkReader reader(chunk, 0x14, qsizetype(layout.chunkLength - freeSpace));
            while (!reader.atEnd()) {
                const QByteArray entryName = reader.name();
                entry.space = reader.number();
                entry.start = reader.number();
                entry.length = reader.number();
                if (reader.failed())
                    return Lookup::Malformed;
                // The first case-insensitive match wins, and entry keeps its numbers.
                if (compareNoCase(entryName, name) == 0)
                    return Lookup::Found;
            }
            return Lookup::Missing;
        }
        if (!chunk.startsWith("PMGI"))
            return Lookup::Missing;
        if (freeSpace > layout.chunkLength - 0x08)
            return Lookup::Malformed;
        ChunkReader reader(chunk, 0x08, qsizetype(layout.chunkLength - freeSpace));
        qint64 next = -1;
        while (!reader.atEnd()) {
            const QByteArray entryName = reader.name();
            if (reader.failed())
                return Lookup::Malformed;
            // Entries are in name order; the last one not after the target is descended into. With
            // entries a and m and target k, that is the child of a.
            if (compareNoCase(entryName, name) > 0)
                break;
            next = qint64(qint32(reader.number()));
            if (reader.failed())
                return Lookup::Malformed;
        }
        page = next;
    }
    // More steps than chunks can only come from a loop.
    return Lookup::Malformed;
}

} // namespace

bool validControlData(QByteArrayView data)
{
    if (data.size() < 0x18 || data.sliced(4, 4) != "LZXC")
        return false;
    // chmlib computes in 32 bits; so does this, to see the values it will use.
    const auto version = littleEndian<quint32>(data, 8);
    auto resetInterval = littleEndian<quint32>(data, 12);
    auto windowSize = littleEndian<quint32>(data, 16);
    const auto windowsPerReset = littleEndian<quint32>(data, 20);
    // Version 2 counts both values in units of 0x8000 bytes; the product wraps in 32 bits.
    if (version == 2) {
        resetInterval *= 0x8000u;
        windowSize *= 0x8000u;
    }
    // A power of two from 32 KiB to 2 MiB; x & (x - 1) is zero only for powers of two.
    if (windowSize < kMinWindow || windowSize > kMaxWindow || (windowSize & (windowSize - 1)) != 0)
        return false;
    // The interval must be a whole number of half windows. A window of 0x10000 and an interval of
    // 0x20000 give 4; with 2 windows per reset, the divisor is 8.
    if (resetInterval == 0 || resetInterval % (windowSize / 2) != 0)
        return false;
    // Blocks between resets; chmlib divides by it on every compressed read.
    return quint32(resetInterval / (windowSize / 2) * windowsPerReset) != 0;
}

bool acceptable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Layout> layout = readLayout(file);
    if (!layout || !validIndex(file, *layout))
        return false;
    // chmlib reads these three while opening. It leaves the compressed section
    // off when one is missing or kept compressed (section 1), and reads the
    // others as if compressed, before it knows how: only section 0 is safe.
    Entry controlData;
    // Content and the reset table are only looked up; the loop leaves controlData holding the last
    // entry, the control data.
    for (const QByteArray *name : {&kContent, &kResetTable, &kControlData}) {
        Entry entry;
        switch (find(file, *layout, *name, entry)) {
        case Lookup::Malformed:
            return false;
        case Lookup::Missing:
            // A missing object leaves the compressed section unused, so nothing more needs
            // checking.
            return true;
        case Lookup::Found:
            if (entry.space == 1)
                return true;
            // Any section number other than 0 or 1 refuses the file.
            if (entry.space != 0)
                return false;
            break;
        }
        controlData = entry;
    }
    const quint64 size = quint64(file.size());
    // Checked in this order, nothing wraps. dataOffset + start + length must not pass the file's
    // size, and the length must fit chmlib's buffer.
    if (controlData.length > kMaxControlData || controlData.start > size ||
        layout->dataOffset > size - controlData.start ||
        controlData.length > size - controlData.start - layout->dataOffset)
        return false;
    // Section 0 data starts at dataOffset; the entry's start is relative to it.
    if (!file.seek(qint64(layout->dataOffset + controlData.start)))
        return false;
    const QByteArray data = file.read(qint64(controlData.length));
    // A short read refuses the file too.
    return quint64(data.size()) == controlData.length && validControlData(data);
}

} // namespace ChmPrecheck
