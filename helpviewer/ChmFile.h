#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct chmFile;

// A compiled HTML Help file read through chmlib. chmlib trusts the file's own
// sizes and offsets, so everything that crosses this class is checked here.
class ChmFile
{
public:
    // No single object of a help file comes near this; a larger one is refused
    // rather than allocated.
    static constexpr qint64 kMaxObjectSize = 16 * 1024 * 1024;

    // Opens the file; isOpen() tells whether chmlib accepted it. Only regular
    // files are tried, so a fifo or a device cannot block the caller.
    explicit ChmFile(const QString &path);
    ~ChmFile();
    ChmFile(const ChmFile &) = delete;
    ChmFile &operator=(const ChmFile &) = delete;

    bool isOpen() const { return m_handle != nullptr; }

    // The whole object at an internal path ("/a.htm"; the leading slash is
    // added when missing), or nothing when it is absent, too large or cannot
    // be read in full.
    std::optional<QByteArray> read(const QString &internalPath) const;

    // The chmlib name of an internal path: UTF-8 with a leading slash.
    static QByteArray internalName(const QString &internalPath);

private:
    std::optional<QByteArray> readUnit(const QByteArray &name) const;
    bool checkCompression();

    chmFile *m_handle = nullptr;
    // chmlib decompresses with the sizes the file states, dividing by them
    // and copying by them without checks of its own; they are checked once on
    // opening. Compressed objects must end within this many bytes of output;
    // 0 when the compressed section is unusable.
    quint64 m_compressedLimit = 0;
};
