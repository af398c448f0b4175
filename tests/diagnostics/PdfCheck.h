/*
 * Turns a PDF file into page sizes and text heights with plain pattern searches. Read loads the
 * file, Objects cuts it into numbered objects with their streams inflated, and an object whose
 * dictionary says /Type /Page becomes a Page. Its /Contents number is looked up among the same
 * objects, and TextHeights runs that stream as a small interpreter. Pages follow the order of
 * their object numbers; the page tree is not walked. A file that cannot be opened gives a Document
 * without pages.
 */
#pragma once
// Reads what a printed PDF file holds, enough to check a print job: its
// pages in order and, on each, its paper in points and the height in points
// of every piece of text drawn (font size through the text and page matrices).
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace pdfcheck {

struct Page {
    double width = 0, height = 0;  // of the page's media box
    std::vector<double> textHeights;
};

struct Document {
    std::vector<Page> pages;
};

namespace detail {

inline QByteArray Inflate(const QByteArray& data) {
    // qUncompress wants the expected size in front; it grows the buffer when
    // the guess is short.
    QByteArray framed(4, '\0');
    // The size is a big-endian guess of eight times the input, at least 1024: 100 bytes give 1024,
    // 1000 bytes give 8000.
    qToBigEndian<quint32>(quint32(std::max<qsizetype>(1024, data.size() * 8)), framed.data());
    return qUncompress(framed + data);
}

// The objects of the file by number: dictionary text and stream bytes.
struct Object {
    QByteArray dict;
    QByteArray stream;
};

// Matches headers of generation 0. When a number occurs twice, the later object replaces the
// earlier one.
inline std::map<int, Object> Objects(const QByteArray& file) {
    std::map<int, Object> objects;
    static const QRegularExpression start(QStringLiteral("(\\d+) 0 obj"));
    qsizetype at = 0;
    // Latin-1 turns one byte into one character, so match positions in the string are also byte
    // positions in the file.
    const QString latin = QString::fromLatin1(file);
    for (auto it = start.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        // Stream bytes can happen to look like an object header; matches before the last object's
        // endobj are passed over.
        if (m.capturedStart() < at) continue;
        const qsizetype bodyStart = m.capturedEnd();
        const qsizetype end = file.indexOf("endobj", bodyStart);
        if (end < 0) break;
        Object o;
        const qsizetype streamAt = file.indexOf("stream", bodyStart);
        // A "stream" found past endobj belongs to a later object, so this one is a dictionary
        // alone.
        if (streamAt >= 0 && streamAt < end) {
            o.dict = file.mid(bodyStart, streamAt - bodyStart);
            qsizetype data = streamAt + 6;
            if (file[data] == '\r') ++data;
            if (file[data] == '\n') ++data;
            // Searched backwards from endobj, so the same word inside the data does not cut the
            // stream short.
            const qsizetype dataEnd = file.lastIndexOf("endstream", end);
            QByteArray bytes = file.mid(data, dataEnd - data);
            while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
            o.stream = o.dict.contains("/FlateDecode") ? Inflate(bytes) : bytes;
        } else {
            o.dict = file.mid(bodyStart, end - bodyStart);
        }
        objects[m.captured(1).toInt()] = o;
        at = end;
    }
    return objects;
}

// Runs the content stream's operators that place text and records the height
// of each text shown.
inline std::vector<double> TextHeights(const QByteArray& content) {
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        // Applies this matrix first and then o: a shift by 10 followed by a scale of 2 gives e =
        // 10 * 2 = 20.
        Matrix Times(const Matrix& o) const {
            return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                    e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
        }
    };
    std::vector<double> heights;
    std::vector<Matrix> saved;
    Matrix ctm, tm;
    double size = 0;
    std::vector<double> numbers;
    qsizetype i = 0;
    const qsizetype n = content.size();
    auto isDelimiter = [](char ch) { return std::string("()<>[]{}/%").find(ch) != std::string::npos; };
    while (i < n) {
        const char ch = content[i];
        if (std::isspace(static_cast<unsigned char>(ch))) { ++i; continue; }
        if (ch == '(') {  // literal string, nested parentheses and escapes
            int depth = 0;
            for (; i < n; ++i) {
                // This step and the loop's own pass the backslash and the character after it, so
                // \) closes nothing.
                if (content[i] == '\\') { ++i; continue; }
                if (content[i] == '(') ++depth;
                if (content[i] == ')' && --depth == 0) { ++i; break; }
            }
            continue;
        }
        // A hex string is skipped whole. Without a closing bracket indexOf gives -1, i becomes 0,
        // and the loop ends instead of starting over.
        if (ch == '<' && i + 1 < n && content[i + 1] != '<') {
            i = content.indexOf('>', i) + 1;
            if (i <= 0) break;
            continue;
        }
        if (ch == '[' || ch == ']' || ch == '<' || ch == '>') { ++i; continue; }
        if (ch == '/') {  // a name
            ++i;
            while (i < n && !std::isspace(static_cast<unsigned char>(content[i])) && !isDelimiter(content[i])) ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && !std::isspace(static_cast<unsigned char>(content[j])) && !isDelimiter(content[j])) ++j;
        const QByteArray word = content.mid(i, j - i);
        // A stray delimiter makes an empty word; stepping over it keeps the loop from standing
        // still.
        i = j == i ? i + 1 : j;
        bool number = false;
        const double value = word.toDouble(&number);
        if (number) { numbers.push_back(value); continue; }
        // Operands come before their operator, so last(1) is the nearest one. Missing operands
        // read as 0.
        auto last = [&](std::size_t k) { return numbers.size() >= k ? numbers[numbers.size() - k] : 0.0; };
        if (word == "q") saved.push_back(ctm);
        else if (word == "Q" && !saved.empty()) { ctm = saved.back(); saved.pop_back(); }
        else if (word == "cm") ctm = Matrix {last(6), last(5), last(4), last(3), last(2), last(1)}.Times(ctm);
        else if (word == "BT") tm = Matrix {};
        else if (word == "Tm") tm = Matrix {last(6), last(5), last(4), last(3), last(2), last(1)};
        else if (word == "Tf") size = last(1);
        else if (word == "Tj" || word == "TJ" || word == "'" || word == "\"") {
            const Matrix m = tm.Times(ctm);
            // The length of the transformed upright unit, so rotation or a flipped axis does not
            // matter: size 12 with c = 0, d = -0.75 gives 9. Operators that merely move the text
            // position leave c and d alone and need no case above.
            heights.push_back(size * std::hypot(m.c, m.d));
        }
        numbers.clear();
    }
    return heights;
}

}  // namespace detail

inline Document Read(const std::string& path) {
    Document doc;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return doc;
    const std::map<int, detail::Object> objects = detail::Objects(file.readAll());
    // The lookahead keeps out /Pages, the nodes of the page tree.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    for (const auto& [number, object] : objects) {
        const QString dict = QString::fromLatin1(object.dict);
        if (!page.match(dict).hasMatch()) continue;
        Page p;
        if (const auto box = mediaBox.match(dict); box.hasMatch()) {
            // The box holds two corners: [0 0 612 792] gives 612 by 792. A page without its own
            // box keeps 0 by 0.
            p.width = box.captured(3).toDouble() - box.captured(1).toDouble();
            p.height = box.captured(4).toDouble() - box.captured(2).toDouble();
        }
        const auto c = contents.match(dict);
        if (c.hasMatch()) {
            const auto it = objects.find(c.captured(1).toInt());
            if (it != objects.end()) p.textHeights = detail::TextHeights(it->second.stream);
        }
        doc.pages.push_back(p);
    }
    return doc;
}

}  // namespace pdfcheck
