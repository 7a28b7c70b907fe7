/*
 * Tests the shared helpers: the Cp1252 table for encoding, decoding and filtering titles,
 * ErrorBox's message decoration and its guard that turns any escaping exception into one message
 * box, and AppFonts::printFont. Cp1252 is checked row by row, on long texts at shifted offsets,
 * over all 65536 code units and against Qt's own windows-1252 converter when one is present.
 */
#include "AppError.h"
#include "AppFonts.h"
#include "Cp1252.h"
#include "ErrorBox.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <functional>

// Lets QTest store the throwing lambdas as column data.
Q_DECLARE_METATYPE(std::function<void()>)

class TestCommon : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void encodingLongText_data();
    void encodingLongText();
    void keepEncodable();
    void wholeCodePage();
    void agreesWithQtCodec();
    void firstLine_data();
    void firstLine();
    void decorate_data();
    void decorate();
    void guardShowsWhateverEscapes_data();
    void guardShowsWhateverEscapes();
    void printFontKeepsTheDesignSize_data();
    void printFontKeepsTheDesignSize();
};

void TestCommon::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("holds");
    QTest::newRow("ascii") << QString("01. Intro.mp3\r\n") << QByteArray("01. Intro.mp3\r\n")
                           << true;
    QTest::newRow("latin") << QString::fromUtf8("Café") << QByteArray("Caf\xE9") << true;
    QTest::newRow("euro, oe") << QString::fromUtf8("€œŸ") << QByteArray("\x80\x9C\x9F") << true;
    QTest::newRow("cyrillic") << QString::fromUtf8("Жa") << QByteArray() << false;
    QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x8E\xB5") << QByteArray() << false;
}

void TestCommon::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, holds);
    // canEncode and the ok flag of encode must agree; the bytes are compared only when the text
    // fits.
    QCOMPARE(Cp1252::canEncode(QStringView(text)), holds);
    bool ok = false;
    const QByteArray encoded = Cp1252::encode(text, &ok);
    QCOMPARE(ok, holds);
    if (holds)
        QCOMPARE(encoded, bytes);
}

void TestCommon::encodingLongText_data()
{
    // Long texts are encoded many characters at a time: each character must
    // still come out as alone, wherever it falls in the text.
    QTest::addColumn<QString>("text");
    QString held;
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (Cp1252::canEncode(QChar(char16_t(u))))
            held.append(QChar(char16_t(u)));
    }
    // Every 16-bit code unit once, lone surrogates and unmapped characters included.
    QString every(0x10000, Qt::Uninitialized);
    for (char32_t u = 0; u < 0x10000; ++u)
        every[qsizetype(u)] = QChar(char16_t(u));
    // The 7 extra characters move the second copy of the held set off the alignment of the first.
    QTest::newRow("every held character") << held + held.left(7) + held;
    QTest::newRow("every code unit") << every;
    // "Titre numéro ÿ " has 15 characters, so four copies make 60; positions 0, 15, 16, 37 and 59
    // cover the start, a copy boundary, the character after it, the middle and the end.
    const QString latin = QString::fromUtf8("Titre numéro ÿ ").repeated(4);
    // The set mixes characters the page holds, U+0081 through the C1 mapping and U+20AC at 0x80,
    // with ones it lacks.
    for (const char16_t odd : {u'\u0080', u'\u0081', u'\u009F', u'\u0100', u'\u20AC', u'\uFF41'}) {
        for (const qsizetype at :
             {qsizetype(0), qsizetype(15), qsizetype(16), qsizetype(37), latin.size() - 1}) {
            QString text = latin;
            text[at] = QChar(odd);
            QTest::addRow("U+%04X at %lld", unsigned(odd), qlonglong(at)) << text;
        }
    }
}

void TestCommon::encodingLongText()
{
    QFETCH(QString, text);
    // Offsets 0, 1 and 9 start the view at different points, so each character meets the encoder
    // at more than one position within the characters it takes at a time.
    for (const qsizetype shift : {0, 1, 9}) {
        const QStringView view = QStringView(text).mid(shift);
        QByteArray expected(view.size(), Qt::Uninitialized);
        bool holds = true;
        for (qsizetype i = 0; i < view.size(); ++i) {
            const int code = Cp1252::codeOf(view.at(i));
            holds &= code >= 0;
            // The expected bytes are built one character at a time through codeOf, with 0x1A
            // wherever there is no code.
            expected[i] = code >= 0 ? char(code) : '\x1A';
        }
        // ok starts at the opposite of the expected answer, so the check proves that encode writes
        // it.
        bool ok = !holds;
        QCOMPARE(Cp1252::encode(view, &ok), expected);
        QCOMPARE(ok, holds);
    }
}

void TestCommon::keepEncodable()
{
    bool dropped = false;
    // Keeps "a", "b" and the euro sign, drops the rest and sets the flag.
    QCOMPARE(Cp1252::keepEncodable(QString::fromUtf8("aЖb€\xF0\x9F\x8E\xB5"), &dropped),
             QString::fromUtf8("ab€"));
    QVERIFY(dropped);
    // The flag is written on every call, so a text that fits turns it back to false.
    QCOMPARE(Cp1252::keepEncodable(u"abc", &dropped), QString("abc"));
    QVERIFY(!dropped);
}

void TestCommon::wholeCodePage()
{
    // Every byte stands for exactly one character (the codec maps the five
    // unassigned bytes to the C1 controls of the same number), and back.
    QList<int> seen(256, 0);
    int held = 0;
    for (char32_t u = 0; u < 0x10000; ++u) {
        const QChar c(static_cast<char16_t>(u));
        if (!Cp1252::canEncode(c))
            continue;
        ++held;
        const int code = Cp1252::codeOf(c);
        QVERIFY(code >= 0 && code <= 255);
        ++seen[code];
        QCOMPARE(Cp1252::encode(QStringView(&c, 1)), QByteArray(1, char(code)));
    }
    QCOMPARE(held, 256);
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    QVERIFY(!Cp1252::canEncode(QChar(char16_t(0x0080))));
    // U+20AC, and not U+0080, takes byte 0x80.
    QCOMPARE(Cp1252::codeOf(QChar(char16_t(0x20AC))), 0x80);
}

void TestCommon::agreesWithQtCodec()
{
    // The table is written out by hand; Qt's converter (through ICU) is the
    // reference it must match, both ways, on every byte and every character.
    QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        QSKIP("this Qt has no Windows-1252 converter");
    QByteArray everyByte(256, Qt::Uninitialized);
    for (int code = 0; code < 256; ++code)
        everyByte[code] = char(code);
    const QString expected = decoder.decode(everyByte);
    QVERIFY(!decoder.hasError());
    QCOMPARE(Cp1252::decode(everyByte), expected);
    for (int code = 0; code < 256; ++code)
        QCOMPARE(Cp1252::charOf(uchar(code)), expected.at(code));

    for (char32_t u = 0; u < 0x10000; ++u) {
        // Surrogate halves are not characters on their own, so they are left out.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QChar c(static_cast<char16_t>(u));
        // A new encoder for each character keeps each hasError check to that character alone.
        QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(QStringView(&c, 1));
        // ICU substitutes 0x1A for what it cannot map.
        const bool mapped =
            !encoder.hasError() && bytes.size() == 1 && (bytes != "\x1A" || u == 0x1A);
        const int code = mapped ? uchar(bytes.at(0)) : -1;
        if (Cp1252::codeOf(c) != code)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0'))));
    }
}

void TestCommon::firstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << "abc"
                          << "abc";
    QTest::newRow("crlf") << "ab\r\ncd"
                          << "ab";
    QTest::newRow("lf") << "ab\ncd"
                        << "ab";
    QTest::newRow("cr") << "ab\rcd"
                        << "ab";
    // A leading break gives an empty first line; CR, LF and CRLF each end a line.
    QTest::newRow("leading") << "\nab"
                             << "";
}

void TestCommon::firstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(Cp1252::firstLine(text).toString(), line);
}

void TestCommon::decorate_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Erreur d'écriture dans le flux"
                            << "Erreur d'écriture dans le flux.";
    QTest::newRow("full stop") << "Fin."
                               << "Fin.";
    QTest::newRow("quote") << "'' n'est pas"
                           << "'' n'est pas.";
    // '-' is code 45, so no full stop is added; '.' (46) is also left alone, while '/' (47) and
    // letters get one.
    QTest::newRow("code 46 and below") << "abc-"
                                       << "abc-";
    QTest::newRow("slash 47") << "a/"
                              << "a/.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCommon::decorate()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBox::decorate(message), shown);
}

void TestCommon::guardShowsWhateverEscapes_data()
{
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ours") << std::function<void()>([] {
        throw EWriteError(QStringLiteral("Erreur d'écriture dans le flux"));
    }) << QStringLiteral("Erreur d'écriture dans le flux.");
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                   << QStringLiteral("Mémoire insuffisante.");
    QTest::newRow("anything else")
        << std::function<void()>([] { throw 42; }) << QStringLiteral("Erreur inattendue.");
}

void TestCommon::guardShowsWhateverEscapes()
{
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    QStringList boxes;
    // The presenter collects box texts instead of showing them; it is reset before any check, so
    // no later test calls a lambda that holds this local list.
    ErrorBox::setPresenter([&](const QString &text) { boxes << text; });
    const bool ran = ErrorBox::guard(handler);
    ErrorBox::setPresenter({});
    // guard returns false when the handler threw.
    QVERIFY(!ran);
    // Each kind of exception gives exactly one box.
    QCOMPARE(boxes, QStringList{shown});
}

void TestCommon::printFontKeepsTheDesignSize_data()
{
    QTest::addColumn<int>("shownPixels");
    QTest::addColumn<int>("printedPixels");
    // printFont keeps the family and raises the pixel size to 11 when it is smaller, leaving 11
    // and above as they are.
    QTest::newRow("design size") << 11 << 11;
    QTest::newRow("smaller stand-in") << 9 << 11;
    QTest::newRow("larger") << 14 << 14;
}

void TestCommon::printFontKeepsTheDesignSize()
{
    QFETCH(int, shownPixels);
    QFETCH(int, printedPixels);
    QFont shown(QStringLiteral("DejaVu Sans"));
    shown.setPixelSize(shownPixels);
    const QFont printed = AppFonts::printFont(shown);
    QCOMPARE(printed.pixelSize(), printedPixels);
    QCOMPARE(printed.family(), shown.family());
}

QTEST_MAIN(TestCommon)
#include "tst_common.moc"
