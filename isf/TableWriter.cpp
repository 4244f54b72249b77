#include "isf/TableWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// What the parser takes as one value text: no separator, blank, comment
// character or line end inside, and not the start of a section word.
bool IsRowText(const RXString& text) {
    if (text.empty() || text.compare(0, 2, "**") == 0) return false;
    return text.find_first_of(", \t\\!#|\n\r") == RXString::npos;
}

// What the parser takes as one name in a declared list: ']' ends or
// separates every list, and the list's own closing bracket ends it.
bool IsListName(const RXString& text, char closing) {
    const char stops[] = {',', ' ', '\t', '\n', '\r', '\\', ']', closing, '\0'};
    return !text.empty() && text.find_first_of(stops) == RXString::npos;
}

// An attribute name the declaration reader gives back whole.
bool IsAttributeName(const RXString& text) {
    return !text.empty() && text != "decision" && text.compare(0, 2, "**") != 0 &&
           text.find_first_of(" \t:\n\r!#|") == RXString::npos;
}

}  // namespace

TableWriter::TableWriter(const AttributeInfo* infos, int attributeCount)
    : infos(infos), attributeCount(attributeCount) {}

void TableWriter::AddComment(const std::string& text) {
    comments.push_back(text);
}

bool TableWriter::RowText(int k, double value, RXString& text) const {
    text.clear();
    return AppendRowText(k, value, text);
}

bool TableWriter::NameReadsBack(int k, std::size_t v) const {
    if (static_cast<std::size_t>(k) < names.size() && v < names[static_cast<std::size_t>(k)].size())
        return names[static_cast<std::size_t>(k)][v] != 0;
    const AttributeInfo& info = infos[k];
    const ValueWriting writing = KindInfo(info.GetKind()).writing;
    const RXStringVector& list = writing == ValueWriting::SeenText ? info.SeenValues() : info.Values();
    const RXString& text = list[v];
    if (!IsRowText(text) || text == "?") return false;
    // A list name reads back as the first equal name of its list.
    if (writing == ValueWriting::ListName) {
        for (std::size_t i = 0; i < v; ++i)
            if (list[i] == text) return false;
    }
    return true;
}

void TableWriter::WeighNames() {
    names.assign(static_cast<std::size_t>(attributeCount), {});
    for (int k = 0; k < attributeCount; ++k) {
        const AttributeInfo& info = infos[k];
        if (!IsKnownKind(info.GetKind())) continue;
        const ValueWriting writing = KindInfo(info.GetKind()).writing;
        if (writing != ValueWriting::SeenText && writing != ValueWriting::ListName) continue;
        const RXStringVector& list = writing == ValueWriting::SeenText ? info.SeenValues() : info.Values();
        std::vector<char> weighed(list.size());
        for (std::size_t v = 0; v < list.size(); ++v) weighed[v] = NameReadsBack(k, v);
        names[static_cast<std::size_t>(k)] = std::move(weighed);
    }
}

bool TableWriter::AppendRowText(int k, double value, RXString& line) const {
    const AttributeInfo& info = infos[k];
    if (IsMissing(value)) {
        line += '?';
        return true;
    }
    if (!IsKnownKind(info.GetKind())) return false;
    char buffer[64];
    const ValueWriting writing = KindInfo(info.GetKind()).writing;
    switch (writing) {
    case ValueWriting::RealNumber: {
        // The shortest text that reads back to the same double.
        if (!std::isfinite(value)) return false;
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        line.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
        return true;
    }
    case ValueWriting::WholeNumber: {
        // Whole numbers in plain digits: the reader of a numbercoded value
        // stops at the first character that is not a digit.
        if (!(value == std::trunc(value)) || !(value >= -2147483648.0 && value <= 2147483647.0)) return false;
        // As "%.0f" writes them, minus zero included, without the cost of
        // formatting a double.
        if (value == 0 && std::signbit(value)) line += '-';
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(value));
        line.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
        return true;
    }
    case ValueWriting::SeenText:
    case ValueWriting::ListName: {
        const RXStringVector& list = writing == ValueWriting::SeenText ? info.SeenValues() : info.Values();
        if (!(value >= 0 && value < static_cast<double>(list.size())) || value != std::trunc(value)) return false;
        const std::size_t v = static_cast<std::size_t>(value);
        if (!NameReadsBack(k, v)) return false;
        line += list[v];
        return true;
    }
    case ValueWriting::Nothing:
        break;  // structured attributes hold no values
    }
    return false;
}

RXString TableWriter::Declaration(int k) const {
    const AttributeInfo& info = infos[k];
    const AttributeKindInfo& kind = KindInfo(info.GetKind());
    RXString text(info.GetName());
    text += ": ";
    // DomainText leaves out the type word of a kind without values; a
    // declaration needs it.
    text += kind.IsList() ? info.DomainText() : RXString("(") + kind.typeWord + ")";
    return text;
}

bool TableWriter::CheckDeclarations(MessageSink& messages) {
    const auto shown = [&](const std::string& text) { return "'" + messages.Quoted(text) + "'"; };
    for (int k = 0; k < attributeCount; ++k) {
        const AttributeInfo& info = infos[k];
        if (!IsAttributeName(info.GetName())) {
            messages.Add(MessageKind::Error, "attribute " + std::to_string(k + 1) +
                                                 " has a name that cannot be declared: " + shown(info.GetName()));
            return false;
        }
        if (!IsKnownKind(info.GetKind())) {
            messages.Add(MessageKind::Error, "attribute " + shown(info.GetName()) + " has an unknown kind");
            return false;
        }
        const AttributeKindInfo& kind = KindInfo(info.GetKind());
        if (!kind.IsList()) continue;
        for (const RXString& name : info.Values()) {
            if (IsListName(name, kind.closing)) continue;
            messages.Add(MessageKind::Error,
                         "attribute " + shown(info.GetName()) + " has a value that cannot be declared: " + shown(name));
            return false;
        }
    }
    return true;
}

bool TableWriter::Check(const TExample* examples, const std::vector<int>& rows, MessageSink& messages) {
    if (!CheckDeclarations(messages)) return false;
    WeighNames();
    RXString text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TExample& example = examples[rows[r]];
        for (int k = 0; k < attributeCount; ++k) {
            if (!RowText(k, example.GetValue(k), text)) {
                char value[64];
                std::snprintf(value, sizeof value, "%.17g", example.GetValue(k));
                messages.Add(MessageKind::Error, "row " + std::to_string(r + 1) + ": value " + value +
                                                     " of attribute '" + messages.Quoted(infos[k].GetName()) +
                                                     "' cannot be written so that it reads back");
                return false;
            }
        }
    }
    return true;
}

bool TableWriter::Write(std::FILE* out, const TExample* examples, const std::vector<int>& rows, MessageSink& messages) {
    if (!Check(examples, rows, messages)) return false;
    for (const std::string& comment : comments) std::fprintf(out, "! %s\n", comment.c_str());
    std::fprintf(out, "**ATTRIBUTES\n");
    for (int k = 0; k < attributeCount; ++k) std::fprintf(out, "%s\n", Declaration(k).c_str());
    for (int k = 0; k < attributeCount; ++k)
        if (infos[k].IsDecision()) std::fprintf(out, "decision: %s\n", infos[k].GetName());
    std::fprintf(out, "**EXAMPLES\n");
    RXString line;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TExample& example = examples[rows[r]];
        line.clear();
        for (int k = 0; k < attributeCount; ++k) {
            if (k > 0) line += ' ';
            AppendRowText(k, example.GetValue(k), line);
        }
        // A line right after the header that starts with '*' would be taken
        // for an include line.
        if (r == 0 && line[0] == '*') line.insert(0, 1, ' ');
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    std::fprintf(out, "**END\n");
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    if (errno == 0) errno = EIO;
    return false;
}
