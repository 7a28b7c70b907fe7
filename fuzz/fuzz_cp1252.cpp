// Any text through the Windows-1252 guard and encoder. What the guard accepts
// must encode to one byte per character and decode back to itself through
// the platform's own codec; what it refuses must never encode cleanly.

#include "Cp1252.h"
#include "FuzzInput.h"

#include <QStringDecoder>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString decode(const QByteArray &bytes)
{
    // Any error ends the run, so one decoder serves every input.
    static QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    check(decoder.isValid());
    const QString text = decoder.decode(bytes);
    check(!decoder.hasError());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16Units(data, size);

    bool every = true;
    for (QChar c : text) {
        const bool holds = Cp1252::canEncode(c);
        check(holds == (Cp1252::codeOf(c) >= 0));
        every = every && holds;
    }
    check(Cp1252::canEncode(text) == every);

    bool ok = false;
    const QByteArray bytes = Cp1252::encode(text, &ok);
    check(ok == every);
    check(bytes.size() == text.size());
    if (every) {
        check(decode(bytes) == text);
        for (qsizetype i = 0; i < text.size(); ++i)
            check(Cp1252::codeOf(text[i]) == uchar(bytes[i]));
    }

    // What is kept is exactly the encodable characters, in order.
    bool dropped = false;
    const QString kept = Cp1252::keepEncodable(text, &dropped);
    check(dropped == !every);
    check(Cp1252::canEncode(kept));
    qsizetype at = 0;
    for (QChar c : text) {
        if (Cp1252::canEncode(c))
            check(at < kept.size() && kept[at++] == c);
    }
    check(at == kept.size());
    if (!kept.isEmpty())
        check(decode(Cp1252::encode(kept)) == kept);

    const QStringView line = Cp1252::firstLine(text);
    check(line.data() == text.data() && line.size() <= text.size());
    check(!line.contains(u'\r') && !line.contains(u'\n'));
    check(line.size() == text.size() || text[line.size()] == u'\r' || text[line.size()] == u'\n');
    return 0;
}
