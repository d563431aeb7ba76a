// Reads an .xlsx file back for tests: the sheet names; every cell of one
// sheet with its kind, shown value, number format, weight and formula; the
// column widths; the outline levels, merges, frozen pane and auto-filter.
// An .xlsx is a zip of XML parts; unzip extracts them.
#pragma once

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <stdexcept>

namespace xlsx_test {

struct Cell {
    QString kind;   // "text" or "number"
    QString value;  // the text, or the number as written
    QString format; // the number format, empty for General
    QString formula; // without "=", empty for a plain value (value is then the cached result)
    bool bold = false;
};

// The sheet-wide structure: row outline levels, merged ranges, frozen pane
// and auto-filter.
struct SheetStructure {
    QMap<int, int> rowLevels; // 0-based row -> outline level, rows with a level only
    QStringList merges;       // "A1:C1"
    QString frozenAt;         // top-left cell of the scrolling pane, "" when none
    QString autoFilter;       // "A5:K40", "" when none
};

class XlsxContents {
public:
    explicit XlsxContents(const QString& path) : path_(path)
    {
        readSheetNames();
        readSharedStrings();
        readFormats();
    }

    QStringList sheetNames;

    // Cells by reference ("A1"), of the sheet at index (0-based).
    QMap<QString, Cell> cells(int sheet = 0) const
    {
        QMap<QString, Cell> out;
        QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
        QString ref, type, style, value, formula;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"c") {
                ref = xml.attributes().value("r").toString();
                type = xml.attributes().value("t").toString();
                style = xml.attributes().value("s").toString();
                value.clear();
                formula.clear();
            } else if (xml.isStartElement() && xml.name() == u"v") {
                value = xml.readElementText();
            } else if (xml.isStartElement() && xml.name() == u"f") {
                formula = xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"c") {
                Cell c;
                if (type == u"s") {
                    c.kind = QStringLiteral("text");
                    c.value = strings_.value(value.toInt());
                } else {
                    c.kind = QStringLiteral("number");
                    c.value = value;
                }
                c.format = formats_.value(style.toInt());
                c.bold = bold_.value(style.toInt());
                c.formula = formula;
                out.insert(ref, c);
            }
        }
        return out;
    }

    SheetStructure structure(int sheet = 0) const
    {
        SheetStructure out;
        QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == u"row" && a.hasAttribute("outlineLevel"))
                out.rowLevels.insert(a.value("r").toInt() - 1, a.value("outlineLevel").toInt());
            else if (xml.name() == u"mergeCell")
                out.merges << a.value("ref").toString();
            else if (xml.name() == u"pane" && a.value("state") == u"frozen")
                out.frozenAt = a.value("topLeftCell").toString();
            else if (xml.name() == u"autoFilter")
                out.autoFilter = a.value("ref").toString();
        }
        return out;
    }

    // Column widths by 0-based column.
    QMap<int, double> widths(int sheet = 0) const
    {
        QMap<int, double> out;
        QXmlStreamReader xml(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet + 1)));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"col") {
                const auto a = xml.attributes();
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    out.insert(c - 1, a.value("width").toDouble());
            }
        }
        return out;
    }

    QByteArray part(const QString& member) const
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path_, member});
        if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
            throw std::runtime_error(("unzip failed for " + path_ + " " + member).toStdString());
        return unzip.readAllStandardOutput();
    }

private:
    void readSheetNames()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
                sheetNames << xml.attributes().value("name").toString();
    }
    void readSharedStrings()
    {
        QByteArray data;
        try {
            data = part(QStringLiteral("xl/sharedStrings.xml"));
        } catch (const std::runtime_error&) {
            return; // a workbook without text has no such part
        }
        QXmlStreamReader xml(data);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
                strings_ << xml.readElementText();
    }
    void readFormats()
    {
        QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
        // Built-in formats are referred to by number only.
        QHash<int, QString> codes{{1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")},
                                   {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("m/d/yy")}};
        bool inCellXfs = false;
        bool inFonts = false;
        QList<bool> boldFonts;
        QList<int> xfFonts;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"fonts")
                inFonts = true;
            else if (xml.isEndElement() && xml.name() == u"fonts")
                inFonts = false;
            else if (inFonts && xml.isStartElement() && xml.name() == u"font")
                boldFonts << false;
            else if (inFonts && xml.isStartElement() && xml.name() == u"b")
                boldFonts.back() = true;
            else if (xml.isStartElement() && xml.name() == u"numFmt")
                codes.insert(xml.attributes().value("numFmtId").toInt(), xml.attributes().value("formatCode").toString());
            else if (xml.isStartElement() && xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (xml.isEndElement() && xml.name() == u"cellXfs")
                inCellXfs = false;
            else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
                formats_ << codes.value(xml.attributes().value("numFmtId").toInt());
                xfFonts << xml.attributes().value("fontId").toInt();
            }
        }
        for (int font : xfFonts)
            bold_ << boldFonts.value(font);
    }

    QString path_;
    QStringList strings_;
    QStringList formats_; // by cell style index
    QList<bool> bold_;    // by cell style index
};

// What a spreadsheet shows in a SUBTOTAL(9, range) cell: the sum of the
// numbers of the range that are not SUBTOTALs themselves.
inline double subtotalOf(const QMap<QString, Cell>& cells, const QString& formula)
{
    const QRegularExpressionMatch m = QRegularExpression("^SUBTOTAL\\(9,([A-Z]+)(\\d+):([A-Z]+)(\\d+)\\)$").match(formula);
    EXPECT_TRUE(m.hasMatch()) << formula.toStdString();
    double total = 0;
    for (int r = m.captured(2).toInt(); r <= m.captured(4).toInt(); ++r) {
        const Cell c = cells.value(m.captured(1) + QString::number(r));
        if (c.kind == "number" && !c.formula.startsWith("SUBTOTAL"))
            total += c.value.toDouble();
    }
    return total;
}

} // namespace xlsx_test
