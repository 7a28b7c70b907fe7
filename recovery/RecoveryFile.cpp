#include "RecoveryFile.h"

#include <QBuffer>
#include <QStringDecoder>

namespace {

constexpr char kHeader[] = "Sillonet recovery copy 1\n";
constexpr char kEnd[] = "end\n";

// One field: its key and byte length on a line, the bytes, a line end. Each
// piece goes to the device as it is, so the list is not copied once more.
bool putText(QIODevice &out, const char *key, QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    const QByteArray head = key + QByteArrayLiteral(" ") + QByteArray::number(bytes.size()) + '\n';
    return out.write(head) == head.size() && out.write(bytes) == bytes.size() &&
           out.write("\n", 1) == 1;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads the fields back in the order they were written, and nothing else.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool expect(QByteArrayView literal)
    {
        if (!QByteArrayView(m_bytes).sliced(m_pos).startsWith(literal))
            return false;
        m_pos += literal.size();
        return true;
    }

    std::optional<QByteArray> field(const char *key)
    {
        if (!expect(key) || !expect(" "))
            return std::nullopt;
        const qsizetype lineEnd = m_bytes.indexOf('\n', m_pos);
        // Digits as the writer puts them: no sign, no leading zero.
        if (lineEnd < 0 || lineEnd == m_pos || lineEnd - m_pos > 12 ||
            (lineEnd - m_pos > 1 && m_bytes[m_pos] == '0'))
            return std::nullopt;
        qsizetype length = 0;
        for (qsizetype i = m_pos; i < lineEnd; ++i) {
            const char c = m_bytes[i];
            if (c < '0' || c > '9')
                return std::nullopt;
            length = length * 10 + (c - '0');
        }
        const qsizetype start = lineEnd + 1;
        if (length > m_bytes.size() - start - 1 || m_bytes[start + length] != '\n')
            return std::nullopt;
        m_pos = start + length + 1;
        return m_bytes.sliced(start, length);
    }

    std::optional<QString> text(const char *key)
    {
        const std::optional<QByteArray> raw = field(key);
        if (!raw)
            return std::nullopt;
        // Stateless: a sequence cut short at the end of a field is an error too.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString value = decoder.decode(*raw);
        if (decoder.hasError())
            return std::nullopt;
        return value;
    }

    std::optional<int> number(const char *key, int lowest, int highest)
    {
        const std::optional<QByteArray> raw = field(key);
        if (!raw || raw->size() != 1)
            return std::nullopt;
        const int value = raw->at(0) - '0';
        if (value < lowest || value > highest)
            return std::nullopt;
        return value;
    }

    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

bool RecoveryFile::write(QIODevice &out, const RecoveryState &state)
{
    return out.write(kHeader) == qsizetype(sizeof kHeader - 1) &&
           putText(out, "list", state.listText) && putText(out, "number", state.numberText) &&
           putText(out, "title", state.titleText) &&
           putText(out, "extension", QString::number(state.extensionIndex)) &&
           putText(out, "locked", flag(state.listReadOnly)) &&
           putText(out, "modified", flag(state.modified)) &&
           putText(out, "scrollbar", flag(state.verticalScrollBar)) &&
           putText(out, "status", state.status) &&
           putText(out, "playlist", state.playlistFileName) &&
           putText(out, "filetype", QString::number(state.saveFilterIndex)) &&
           out.write(kEnd) == qsizetype(sizeof kEnd - 1);
}

QByteArray RecoveryFile::encode(const RecoveryState &state)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, state);
    return bytes;
}

std::optional<RecoveryState> RecoveryFile::decode(const QByteArray &bytes)
{
    Reader in(bytes);
    if (!in.expect(kHeader))
        return std::nullopt;
    const auto list = in.text("list");
    const auto number = in.text("number");
    const auto title = in.text("title");
    const auto extension = in.number("extension", 0, 2);
    const auto locked = in.number("locked", 0, 1);
    const auto modified = in.number("modified", 0, 1);
    const auto scrollBar = in.number("scrollbar", 0, 1);
    const auto status = in.text("status");
    const auto playlist = in.text("playlist");
    const auto fileType = in.number("filetype", 1, 3);
    // A field that failed leaves the reader where it was, so every later one
    // fails too; the last and the end mark are enough to tell.
    if (!list || !number || !title || !extension || !locked || !modified || !scrollBar || !status ||
        !playlist || !fileType || !in.expect(kEnd) || !in.atEnd())
        return std::nullopt;

    RecoveryState state;
    state.listText = *list;
    state.numberText = *number;
    state.titleText = *title;
    state.extensionIndex = *extension;
    state.listReadOnly = *locked == 1;
    state.modified = *modified == 1;
    state.verticalScrollBar = *scrollBar == 1;
    state.status = *status;
    state.playlistFileName = *playlist;
    state.saveFilterIndex = *fileType;
    return state;
}
