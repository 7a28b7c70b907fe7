#include "ChmFile.h"

#include "ChmFormat.h"
#include "ChmPrecheck.h"

#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

namespace {

using namespace ChmFormat;

// chmlib sizes its buffers by the block length, so a block may not be larger
// than the largest window.
constexpr quint64 kMaxBlock = kMaxWindow;
// chmlib reads a compressed block into a buffer of the block length plus this.
constexpr quint64 kBlockSlack = 6144;
// More output than any help file holds; keeps the reset table small too.
constexpr quint64 kMaxUncompressed = quint64(1) << 30;

} // namespace

ChmFile::ChmFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !ChmPrecheck::acceptable(path))
        return;
    m_handle = chm_open(QFile::encodeName(path).constData());
    if (m_handle && !checkCompression())
        m_compressedLimit = 0;
}

ChmFile::~ChmFile()
{
    if (m_handle)
        chm_close(m_handle);
}

QByteArray ChmFile::internalName(const QString &internalPath)
{
    QByteArray name = internalPath.toUtf8();
    if (!name.startsWith('/'))
        name.prepend('/');
    return name;
}

std::optional<QByteArray> ChmFile::read(const QString &internalPath) const
{
    const QByteArray name = internalName(internalPath);
    // Our own names never start with "::": those are the file's inner workings.
    if (name.startsWith("/::"))
        return std::nullopt;
    return readUnit(name);
}

std::optional<QByteArray> ChmFile::readUnit(const QByteArray &name) const
{
    if (!m_handle)
        return std::nullopt;
    // chmlib copies the name into a fixed buffer; a NUL would cut it short.
    if (name.size() > CHM_MAX_PATHLEN || name.contains('\0'))
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(m_handle, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > static_cast<LONGUINT64>(kMaxObjectSize))
        return std::nullopt;
    if (unit.space == CHM_COMPRESSED) {
        if (unit.start > m_compressedLimit || unit.length > m_compressedLimit - unit.start)
            return std::nullopt;
    } else if (unit.space != CHM_UNCOMPRESSED) {
        return std::nullopt;
    }
    const auto length = static_cast<qsizetype>(unit.length);
    QByteArray data(length, Qt::Uninitialized);
    if (length == 0)
        return data;
    const LONGINT64 got =
        chm_retrieve_object(m_handle, &unit, reinterpret_cast<unsigned char *>(data.data()), 0,
                            static_cast<LONGINT64>(length));
    if (got != static_cast<LONGINT64>(length))
        return std::nullopt;
    return data;
}

bool ChmFile::checkCompression()
{
    // The three objects that describe the compressed section are stored
    // uncompressed; readUnit() only trusts the compressed section once
    // m_compressedLimit is set, so these reads cannot reach the decompressor.
    const std::optional<QByteArray> control = readUnit(kControlData);
    const std::optional<QByteArray> table = readUnit(kResetTable);
    chmUnitInfo content{};
    if (!control || !table ||
        chm_resolve_object(m_handle, kContent.constData(), &content) != CHM_RESOLVE_SUCCESS ||
        content.space != CHM_UNCOMPRESSED)
        return false;

    if (!ChmPrecheck::validControlData(*control))
        return false;

    // Reset table: version, block count, unknown, table offset, then 64-bit
    // uncompressed length, compressed length and block length; the table
    // holds one 64-bit compressed offset per block.
    if (table->size() < 0x28 || littleEndian<quint32>(*table, 0) != 2)
        return false;
    const quint64 blockCount = littleEndian<quint32>(*table, 4);
    const quint64 tableOffset = littleEndian<quint32>(*table, 12);
    const quint64 uncompressedLength = littleEndian<quint64>(*table, 16);
    const quint64 compressedLength = littleEndian<quint64>(*table, 24);
    const quint64 blockLength = littleEndian<quint64>(*table, 32);
    if (blockLength == 0 || blockLength > kMaxBlock || uncompressedLength > kMaxUncompressed)
        return false;
    if (compressedLength > content.length)
        return false;
    if (tableOffset > quint64(table->size()) ||
        blockCount > (quint64(table->size()) - tableOffset) / 8)
        return false;
    quint64 previous = 0;
    for (quint64 block = 0; block < blockCount; ++block) {
        const quint64 offset = littleEndian<quint64>(*table, qsizetype(tableOffset + 8 * block));
        if (offset < previous || offset > compressedLength ||
            (block > 0 && offset - previous > blockLength + kBlockSlack))
            return false;
        previous = offset;
    }
    if (blockCount > 0 && compressedLength - previous > blockLength + kBlockSlack)
        return false;

    // Only what the blocks of the table cover can be decompressed.
    m_compressedLimit = qMin(uncompressedLength, blockCount * blockLength);
    return true;
}
