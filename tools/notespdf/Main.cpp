// Turns the release notes' text into the PDF that "View Release Notes..." opens beside the program. Usage:
//   zr4_notespdf <notes.txt> <notes.pdf>
// The text is ASCII, in a small subset of Markdown: "# " a title, "## " a heading, "- " a bullet (lines that
// follow it indented continue it), blank lines between paragraphs, other lines joined into their paragraph.
// The PDF uses the standard Helvetica faces, which every reader carries, so nothing is embedded; the same text
// always gives the same bytes.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Advance widths of the characters 32 to 126 in thousandths of the font size (the faces' published metrics).
constexpr std::array<int, 95> regularWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584,
};

constexpr std::array<int, 95> boldWidths = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};

// A4 in points, and the printed area inside it.
constexpr double pageWidth = 595.0, pageHeight = 842.0;
constexpr double left = 64.0, right = pageWidth - 64.0, top = pageHeight - 72.0, bottom = 64.0;
constexpr double bulletIndent = 14.0;

enum class Kind
{
    title,
    heading,
    paragraph,
    bullet
};

struct Block
{
    Kind kind;
    std::string text;
};

struct Style
{
    bool bold;
    double size, spaceBefore;
};

Style styleOf (Kind kind)
{
    switch (kind)
    {
    case Kind::title:
        return { true, 18.0, 0.0 };
    case Kind::heading:
        return { true, 13.0, 14.0 };
    case Kind::bullet:
        return { false, 11.0, 4.0 };
    case Kind::paragraph:
        break;
    }
    return { false, 11.0, 8.0 };
}

double widthOf (const std::string& text, const Style& style)
{
    const auto& widths = style.bold ? boldWidths : regularWidths;
    double total = 0.0;
    for (const char c : text)
        total += widths[(size_t) (c - 32)];
    return total * style.size / 1000.0;
}

std::string trimmed (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    return s.substr (first, s.find_last_not_of (" \t") - first + 1);
}

bool startsWith (const std::string& s, const char* prefix)
{
    return s.rfind (prefix, 0) == 0;
}

/** The blocks of the text; false, with the line named, for anything but printable ASCII. */
bool readBlocks (std::istream& in, std::vector<Block>& blocks, std::string& error)
{
    std::string line;
    int number = 0;
    bool open = false; // the last block takes the next plain line

    while (std::getline (in, line))
    {
        ++number;
        if (! line.empty() && line.back() == '\r')
            line.pop_back();

        for (const char c : line)
        {
            if (c < 32 || c > 126)
            {
                error = "line " + std::to_string (number) + ": only printable ASCII can be set in the standard faces";
                return false;
            }
        }

        const auto text = trimmed (line);
        if (text.empty())
        {
            open = false;
        }
        else if (startsWith (line, "## "))
        {
            blocks.push_back ({ Kind::heading, trimmed (line.substr (3)) });
            open = false;
        }
        else if (startsWith (line, "# "))
        {
            blocks.push_back ({ Kind::title, trimmed (line.substr (2)) });
            open = false;
        }
        else if (startsWith (line, "- "))
        {
            blocks.push_back ({ Kind::bullet, trimmed (line.substr (2)) });
            open = true;
        }
        else if (open && (blocks.back().kind == Kind::paragraph || line[0] == ' '))
        {
            blocks.back().text += " " + text;
        }
        else
        {
            blocks.push_back ({ Kind::paragraph, text });
            open = true;
        }
    }

    return true;
}

/** Words into lines no wider than the width; a word wider than a whole line stands alone. */
std::vector<std::string> wrap (const std::string& text, const Style& style, double width)
{
    std::vector<std::string> lines;
    std::istringstream words (text);
    std::string word, line;

    while (words >> word)
    {
        const auto candidate = line.empty() ? word : line + " " + word;
        if (! line.empty() && widthOf (candidate, style) > width)
        {
            lines.push_back (line);
            line = word;
        }
        else
        {
            line = candidate;
        }
    }

    if (! line.empty())
        lines.push_back (line);
    return lines;
}

std::string pdfString (const std::string& text)
{
    std::string out = "(";
    for (const char c : text)
    {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + ")";
}

std::string number (double value)
{
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%.2f", value);
    return buffer;
}

/** One content stream per page. */
std::vector<std::string> layOut (const std::vector<Block>& blocks)
{
    std::vector<std::string> pages (1);
    double y = top;

    for (const auto& block : blocks)
    {
        const auto style = styleOf (block.kind);
        const double leading = style.size * 1.35;
        const double indent = block.kind == Kind::bullet ? bulletIndent : 0.0;
        const auto lines = wrap (block.text, style, right - left - indent);

        if (y != top)
            y -= style.spaceBefore;

        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (y - leading < bottom)
            {
                pages.emplace_back();
                y = top;
            }

            y -= leading;
            auto& page = pages.back();
            const auto font = std::string (style.bold ? "/F2 " : "/F1 ") + number (style.size) + " Tf ";

            if (block.kind == Kind::bullet && i == 0)
                page += "BT " + font + number (left + 3.0) + " " + number (y) + " Td (\\225) Tj ET\n";

            page +=
                "BT " + font + number (left + indent) + " " + number (y) + " Td " + pdfString (lines[i]) + " Tj ET\n";
        }
    }

    return pages;
}

std::string buildPdf (const std::vector<std::string>& pages)
{
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the faces, 5 the document information, then for every page its
    // page object and its content stream.
    std::vector<std::string> objects;
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string (6 + 2 * i) + " 0 R ";

    objects.push_back ("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back ("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string (pages.size()) + " >>");
    objects.push_back ("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back ("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    objects.push_back ("<< /Title (ZR4-Edit Release Notes) /Producer (zr4_notespdf) >>");

    for (size_t i = 0; i < pages.size(); ++i)
    {
        objects.push_back ("<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + number (pageWidth) + " " +
                           number (pageHeight) + " ] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                           std::to_string (7 + 2 * i) + " 0 R >>");
        objects.push_back ("<< /Length " + std::to_string (pages[i].size()) + " >>\nstream\n" + pages[i] + "endstream");
    }

    // The binary comment line tells transfer tools the file is not plain text.
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        offsets.push_back (pdf.size());
        pdf += std::to_string (i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }

    const auto xref = pdf.size();
    pdf += "xref\n0 " + std::to_string (objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets)
    {
        char entry[21];
        std::snprintf (entry, sizeof (entry), "%010zu 00000 n \n", offset);
        pdf += entry;
    }

    pdf += "trailer\n<< /Size " + std::to_string (objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
           std::to_string (xref) + "\n%%EOF\n";
    return pdf;
}

int fail (const std::string& message)
{
    std::cerr << "zr4_notespdf: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
        return fail ("usage: zr4_notespdf <notes.txt> <notes.pdf>");

    std::ifstream in (argv[1]);
    if (! in)
        return fail (std::string ("cannot read ") + argv[1]);

    std::vector<Block> blocks;
    std::string error;
    if (! readBlocks (in, blocks, error))
        return fail (std::string (argv[1]) + ", " + error);
    if (blocks.empty())
        return fail (std::string (argv[1]) + " holds no text");

    const std::filesystem::path target (argv[2]);
    std::error_code status;
    if (target.has_parent_path())
        std::filesystem::create_directories (target.parent_path(), status);

    // Written beside the target and renamed over it, so a failed run never leaves half a PDF for the program.
    const auto partial = target.string() + ".partial";
    {
        std::ofstream out (partial, std::ios::binary | std::ios::trunc);
        out << buildPdf (layOut (blocks));
        if (! out.flush())
            return fail ("cannot write " + partial);
    }

    std::filesystem::rename (partial, target, status);
    if (status)
        return fail ("cannot write " + target.string() + ": " + status.message());
    return 0;
}
