#include "ChmFile.h"

#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

ChmFile::ChmFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_handle = chm_open(QFile::encodeName(path).constData());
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
    if (!m_handle)
        return std::nullopt;
    const QByteArray name = internalName(internalPath);
    // chmlib copies the name into a fixed buffer; a NUL would cut it short.
    if (name.size() > CHM_MAX_PATHLEN || name.contains('\0'))
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(m_handle, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.space != CHM_UNCOMPRESSED && unit.space != CHM_COMPRESSED)
        return std::nullopt;
    if (unit.length > static_cast<LONGUINT64>(kMaxObjectSize))
        return std::nullopt;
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
