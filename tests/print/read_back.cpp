/*
 * Reads written files back so the tests can inspect them. zipEntry walks the local headers of a
 * zip file and unpacks one entry with inflated. readSheet uses it twice: first on xl/styles.xml,
 * to turn each cellXfs style index into a number-format code, then on the first worksheet to
 * collect each cell's type, format and value. pdfPageTexts splits a PDF into numbered objects with
 * unpacked streams and follows each /Pages node's Kids. For each page, pageText loads the fonts'
 * ToUnicode maps through characterMap and translates the hex glyphs shown in the content streams.
 */
#include "print/read_back.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <zlib.h>

namespace mrx::print::testing {

namespace {

// Deflated data unpacked: raw (zip entries) or with the zlib wrapper (PDF streams).
QByteArray inflated(const QByteArray& packed, bool raw) {
    // Zero-initialising the struct leaves the allocator fields null, so zlib uses its own
    // defaults.
    z_stream z{};
    // Negative window bits make zlib expect bare deflate data with no header, as in zip entries;
    // positive bits expect the two-byte zlib wrapper used by PDF streams.
    if (inflateInit2(&z, raw ? -MAX_WBITS : MAX_WBITS) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = static_cast<uInt>(packed.size());
    QByteArray out;
    char buffer[65536];
    int result = Z_OK;
    // Each pass fills up to 64 KiB and appends only the part written. The loop ends on the first
    // result other than Z_OK.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    // Only a stream that reached its end is returned; a truncated or corrupt input gives an empty
    // array.
    return result == Z_STREAM_END ? out : QByteArray();
}

// Builds an unsigned little-endian value of 1 to 4 bytes, starting from the highest byte. For
// example, the bytes 0x34 0x12 give 0x1234.
quint32 little(const QByteArray& data, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(data[at + i]);
    return v;
}

struct PdfObject {
    QByteArray dictionary;
    QByteArray stream;  // unpacked
};

// The non-greedy pattern takes each "N 0 obj … endobj" as one object, so only generation-0 objects
// are read. Latin-1 keeps one byte per character, so binary stream data survives the round trip
// back through toLatin1.
QHash<int, PdfObject> pdfObjects(const QByteArray& pdf) {
    QHash<int, PdfObject> objects;
    static const QRegularExpression object(R"((\d+) 0 obj(.*?)endobj)",
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(pdf);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QByteArray body = m.captured(2).toLatin1();
        PdfObject o;
        const qsizetype start = body.indexOf("stream");
        if (start < 0) {
            o.dictionary = body;
        } else {
            o.dictionary = body.left(start);
            // The value 6 skips the keyword "stream". The CR and LF after it are the end-of-line
            // before the data.
            qsizetype from = start + 6;
            if (body[from] == '\r') ++from;
            if (body[from] == '\n') ++from;
            // The data runs up to the last "endstream" in the body.
            const QByteArray data = body.mid(from, body.lastIndexOf("endstream") - from);
            // Only Flate streams are unpacked, with the zlib wrapper; others are kept as they are.
            o.stream = o.dictionary.contains("/FlateDecode") ? inflated(data, false) : data;
        }
        // If an object number repeats, insert keeps the later object.
        objects.insert(m.captured(1).toInt(), o);
    }
    return objects;
}

// Returns the object number N of an indirect "/key N 0 R" entry, or −1 when the dictionary has
// none.
int reference(const QByteArray& dictionary, const char* key) {
    const QRegularExpression re(QString("/%1\\s+(\\d+) 0 R").arg(key));
    const auto m = re.match(QString::fromLatin1(dictionary));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Glyph code to text, from a ToUnicode character map.
QHash<int, QString> characterMap(const QByteArray& cmap) {
    QHash<int, QString> map;
    const QString text = QString::fromLatin1(cmap);
    const auto unicode = [](const QString& hex) {
        QString s;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) s += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
        return s;
    };
    static const QRegularExpression range(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\[[^\]]*\]|<[0-9A-Fa-f]+>))");
    static const QRegularExpression single(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
    static const QRegularExpression hex(R"(<([0-9A-Fa-f]+)>)");
    // Splitting on "beginbf" leaves sections that start with "range" (bfrange) or "char" (bfchar).
    // Each section is read only up to its "endbf…".
    for (const QString& section : text.split("beginbf").mid(1)) {
        const QString body = section.left(section.indexOf("endbf"));
        // A range maps either to an array with one target per code, taken in order until the array
        // or the range runs out, or to one start string. In the second case, the last character of
        // the start string rises by one per code: <0003><0005><0041> gives 3→A, 4→B and 5→C.
        if (section.startsWith("range")) {
            for (auto it = range.globalMatch(body); it.hasNext();) {
                const auto m = it.next();
                const int first = m.captured(1).toInt(nullptr, 16);
                const int last = m.captured(2).toInt(nullptr, 16);
                if (m.captured(3).startsWith('[')) {
                    int code = first;
                    for (auto h = hex.globalMatch(m.captured(3)); h.hasNext() && code <= last; ++code)
                        map.insert(code, unicode(h.next().captured(1)));
                } else {
                    QString start = unicode(m.captured(3).mid(1, m.captured(3).size() - 2));
                    for (int code = first; code <= last; ++code, start[start.size() - 1] = QChar(start.back().unicode() + 1))
                        map.insert(code, start);
                }
            }
        } else {
            // Each bfchar line pairs one code with its text, and every 4 hex digits of the text
            // are one UTF-16 unit.
            for (auto it = single.globalMatch(body); it.hasNext();) {
                const auto m = it.next();
                map.insert(m.captured(1).toInt(nullptr, 16), unicode(m.captured(2)));
            }
        }
    }
    return map;
}

QString pageText(const QHash<int, PdfObject>& objects, const PdfObject& page) {
    QByteArray resources = page.dictionary;
    // Resources may stand inline in the page dictionary or as a reference to another object; the
    // reference wins when present.
    if (const int r = reference(page.dictionary, "Resources"); r >= 0) resources = objects.value(r).dictionary;
    QHash<QString, QHash<int, QString>> fonts;
    static const QRegularExpression fontRef(R"(/(\w+)\s+(\d+) 0 R)");
    const QString res = QString::fromLatin1(resources);
    const qsizetype fontsAt = res.indexOf("/Font");
    if (fontsAt >= 0) {
        // Only the /Font sub-dictionary up to its first ">>" is scanned. A font without ToUnicode
        // looks up object −1, which yields an empty map, so its glyphs produce no text.
        const QString list = res.mid(fontsAt, res.indexOf(">>", fontsAt) - fontsAt);
        for (auto it = fontRef.globalMatch(list); it.hasNext();) {
            const auto m = it.next();
            const int toUnicode = reference(objects.value(m.captured(2).toInt()).dictionary, "ToUnicode");
            fonts.insert(m.captured(1), characterMap(objects.value(toUnicode).stream));
        }
    }
    QByteArray content;
    static const QRegularExpression contents(R"(/Contents\s+(\d+) 0 R)");
    // Every "/Contents N 0 R" reference's stream is appended in the order it appears.
    for (auto it = contents.globalMatch(QString::fromLatin1(page.dictionary)); it.hasNext();)
        content += objects.value(it.next().captured(1).toInt()).stream;
    // Only three operators matter: Tf selects the font whose map is used, a hex-string Tj shows
    // glyphs, and ET ends a text object, which adds a newline.
    static const QRegularExpression token(R"(/(\w+)\s+[\d.]+\s+Tf|<([0-9A-Fa-f]*)>\s*Tj|\bET\b)");
    QString text;
    const QHash<int, QString>* font = nullptr;
    for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            auto f = fonts.constFind(m.captured(1));
            font = f == fonts.constEnd() ? nullptr : &f.value();
        } else if (m.captured(0) == "ET") {
            text += '\n';
        } else if (font) {
            const QString glyphs = m.captured(2);
            // Glyph codes are read as four hex digits each. Codes that are not in the map add
            // nothing, and a Tj under an unknown font is skipped.
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4) text += font->value(glyphs.mid(i, 4).toInt(nullptr, 16));
        }
    }
    return text;
}

}  // namespace

QByteArray zipEntry(const QString& path, const QString& name) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray zip = f.readAll();
    // Walk the local file headers ("PK\3\4").
    qsizetype at = 0;
    // The walk stops at the first record that is not a local header, normally the central
    // directory.
    while (at + 30 <= zip.size() && zip.mid(at, 4) == QByteArray("PK\x03\x04", 4)) {
        // The offsets follow the zip local header: flags at 6, method at 8, compressed size at 18,
        // and the name and extra-field lengths at 26 and 28.
        const quint32 method = little(zip, at + 8, 2);
        const quint32 flags = little(zip, at + 6, 2);
        quint32 packedSize = little(zip, at + 18, 4);
        const quint32 nameLength = little(zip, at + 26, 2);
        const quint32 extraLength = little(zip, at + 28, 2);
        const QByteArray entry = zip.mid(at + 30, nameLength);
        const qsizetype data = at + 30 + nameLength + extraLength;
        // In the central directory, the name length is at 28, the compressed size at 20, and the
        // name begins at 46.
        if (flags & 0x8) {  // sizes follow the data: find them in the central directory
            for (qsizetype c = zip.indexOf(QByteArray("PK\x01\x02", 4)); c >= 0;
                 c = zip.indexOf(QByteArray("PK\x01\x02", 4), c + 4)) {
                if (zip.mid(c + 46, little(zip, c + 28, 2)) == entry) {
                    packedSize = little(zip, c + 20, 4);
                    break;
                }
            }
        }
        const QByteArray packed = zip.mid(data, packedSize);
        // Method 0 (stored) is returned as is; any other method is inflated as raw deflate.
        if (entry == name.toUtf8()) return method == 0 ? packed : inflated(packed, true);
        at = data + packedSize;
        // The data descriptor after the data is 16 bytes with its optional signature, or 12
        // without it (CRC and two sizes).
        if (flags & 0x8) at += zip.mid(at, 4) == QByteArray("PK\x07\x08", 4) ? 16 : 12;
    }
    return {};
}

QStringList pdfPageTexts(const QByteArray& pdf) {
    const QHash<int, PdfObject> objects = pdfObjects(pdf);
    QStringList pages;
    for (auto it = objects.constBegin(); it != objects.constEnd(); ++it) {
        // Both "/Type /Pages" and "/Type/Pages" are accepted. The Kids of each such node are read
        // in the order they are listed, but the nodes themselves come in hash order.
        if (!it->dictionary.contains("/Type /Pages") && !it->dictionary.contains("/Type/Pages")) continue;
        static const QRegularExpression kid(R"((\d+) 0 R)");
        const QString d = QString::fromLatin1(it->dictionary);
        const QString kids = d.mid(d.indexOf("/Kids"), d.indexOf(']', d.indexOf("/Kids")) - d.indexOf("/Kids"));
        for (auto k = kid.globalMatch(kids); k.hasNext();)
            pages << pageText(objects, objects.value(k.next().captured(1).toInt()));
    }
    return pages;
}

// The sheet's cells by reference ("A1"), with their number formats.
QHash<QString, Cell> readSheet(const QString& path) {
    QStringList formatOfStyle;
    // styles.xml lists only custom numFmt entries, so the built-in ids that the written styles may
    // refer to are seeded here.
    QHash<int, QString> formatCodes{{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "mm-dd-yy"}};
    QXmlStreamReader styles(zipEntry(path, "xl/styles.xml"));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == u"numFmt")
            formatCodes.insert(styles.attributes().value("numFmtId").toInt(),
                               styles.attributes().value("formatCode").toString());
        // The flag stays true between the start and end of cellXfs, so xf elements in cellStyleXfs
        // are not counted.
        if (styles.name() == u"cellXfs") inCellXfs = styles.isStartElement();
        if (inCellXfs && styles.isStartElement() && styles.name() == u"xf")
            formatOfStyle << formatCodes.value(styles.attributes().value("numFmtId").toInt());
    }
    QHash<QString, Cell> cells;
    QXmlStreamReader sheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement()) continue;
        if (sheet.name() == u"c") {
            ref = sheet.attributes().value("r").toString();
            // A cell without "s" reads as 0, the first cellXfs style.
            const int style = sheet.attributes().value("s").toInt();
            cells[ref] = {sheet.attributes().value("t").toString(), formatOfStyle.value(style), {}};
        } else if (sheet.name() == u"v" || sheet.name() == u"t") {
            cells[ref].value = sheet.readElementText();
        }
    }
    return cells;
}

}  // namespace mrx::print::testing
