// chmstamp FILE: gives a compiled help file written by chmcmd a fixed compile
// time, so that the same pages always give the same bytes.
//
// chmcmd stamps two places with the time of day it ran, in milliseconds: the
// ITSF header's time stamp (big-endian) and the #SYSTEM entry of code 10
// (little-endian). Both are set from SOURCE_DATE_EPOCH's time of day, or to
// midnight when it is not set. Both places lie outside the compressed section,
// so they are rewritten where they are.
#include <chm_lib.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::streamoff kHeaderStampOffset = 0x10;
constexpr std::streamoff kContentOffsetField = 0x58; // version 3 headers only
constexpr std::uint16_t kSystemStampCode = 10;

int fail(const std::string &file, const std::string &what)
{
    std::fprintf(stderr, "chmstamp: %s: %s\n", file.c_str(), what.c_str());
    return 1;
}

std::uint32_t le32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::optional<std::uint32_t> millisecondsOfDay()
{
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch)
        return 0;
    char *end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0)
        return std::nullopt;
    return std::uint32_t(seconds % 86400) * 1000U;
}

struct SystemObject
{
    std::uint64_t start = 0;
    std::uint64_t length = 0;
};

// Where #SYSTEM lies in the uncompressed section, as chmlib reads the directory.
std::optional<SystemObject> findSystem(const std::string &file)
{
    chmFile *chm = chm_open(file.c_str());
    if (!chm)
        return std::nullopt;
    chmUnitInfo info{};
    std::optional<SystemObject> found;
    if (chm_resolve_object(chm, "/#SYSTEM", &info) == CHM_RESOLVE_SUCCESS &&
        info.space == CHM_UNCOMPRESSED)
        found = SystemObject{info.start, info.length};
    chm_close(chm);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: chmstamp FILE.chm\n");
        return 2;
    }
    const std::string file = argv[1];
    const auto stamp = millisecondsOfDay();
    if (!stamp)
        return fail(file, "SOURCE_DATE_EPOCH is not a number of seconds");

    const auto system = findSystem(file);
    if (!system)
        return fail(file, "no uncompressed #SYSTEM object");

    std::fstream chm(file, std::ios::in | std::ios::out | std::ios::binary);
    std::array<unsigned char, 0x60> header{};
    if (!chm.read(reinterpret_cast<char *>(header.data()), header.size()))
        return fail(file, "header too short");
    if (std::memcmp(header.data(), "ITSF", 4) != 0 || le32(&header[4]) != 3)
        return fail(file, "not a version 3 ITSF file");
    const std::uint64_t content = le32(&header[kContentOffsetField]) |
                                  std::uint64_t(le32(&header[kContentOffsetField + 4])) << 32;

    std::vector<unsigned char> entries(system->length);
    chm.seekg(std::streamoff(content + system->start));
    if (!chm.read(reinterpret_cast<char *>(entries.data()), std::streamsize(entries.size())))
        return fail(file, "#SYSTEM lies past the end of the file");

    // #SYSTEM: a 4-byte version, then entries of code, length and data.
    std::optional<std::size_t> stampAt;
    for (std::size_t at = 4; at + 4 <= entries.size();) {
        const std::uint16_t code = std::uint16_t(entries[at] | entries[at + 1] << 8);
        const std::size_t length = std::size_t(entries[at + 2] | entries[at + 3] << 8);
        if (at + 4 + length > entries.size())
            return fail(file, "#SYSTEM entry runs past its object");
        if (code == kSystemStampCode && length == 4)
            stampAt = at + 4;
        at += 4 + length;
    }

    const std::uint32_t value = *stamp;
    const std::array<char, 4> bigEndian{char(value >> 24), char(value >> 16), char(value >> 8),
                                        char(value)};
    const std::array<char, 4> littleEndian{char(value), char(value >> 8), char(value >> 16),
                                           char(value >> 24)};
    chm.seekp(kHeaderStampOffset);
    chm.write(bigEndian.data(), bigEndian.size());
    if (stampAt) {
        chm.seekp(std::streamoff(content + system->start + *stampAt));
        chm.write(littleEndian.data(), littleEndian.size());
    }
    chm.flush();
    if (!chm)
        return fail(file, "cannot write");
    return 0;
}
