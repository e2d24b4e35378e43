// find's reading of a query: the query language passed on to FTS5 with
// its words quoted, and names as typed turned into phrases and patterns.
#include "catalog/catalog_search.h"

#include <cstdint>
#include <vector>

#include "disk/disk_image.h"

// FTS5's bareword characters: ASCII letters and digits, "_", the
// substitute control and every byte of a character past ASCII.
static bool bareword_byte(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z') || byte == '_' || byte == 0x1A;
}

static bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The characters of UTF-8 text, counted as the trigram index counts them.
static std::size_t characters(const std::string &text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The length of a column's name and its colon at text[at] ("name:",
// "-name:"), or 0 when there is none.
static std::size_t column_length(const std::string &text, std::size_t at)
{
    std::size_t end = at < text.size() && text[at] == '-' ? at + 1 : at;
    const std::size_t start = end;
    while (end < text.size() && bareword_byte(text[end]))
        ++end;
    return end > start && end < text.size() && text[end] == ':' ? end + 1 - at : 0;
}

static bool word_ends(char c)
{
    return blank(c) || c == '"' || c == '(' || c == ')' || c == '{' || c == '}';
}

bool in_query_language(const std::string &query)
{
    if (query.find_first_of("\"{") != std::string::npos)
        return true;
    for (std::size_t at = 0; at < query.size();) {
        if (word_ends(query[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < query.size() && !word_ends(query[end]))
            ++end;
        const std::string word = query.substr(at, end - at);
        if (word == "AND" || word == "OR" || word == "NOT" || (word == "NEAR" && end < query.size() && query[end] == '(') ||
            column_length(query, at) > 0)
            return true;
        at = end;
    }
    return false;
}

// A text as one FTS5 phrase.
static std::string phrase(const std::string &text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

static std::string too_short(const std::string &word)
{
    return "a word of the query language needs three characters or more: " + word +
           " (a name given alone, without column:, AND, OR, NOT or quotes, is found in the names as typed)";
}

// The query language, each word made a phrase: FTS5's barewords stop at
// "." and "-", which C64 names are full of.
static SearchPlan language_plan(const std::string &query)
{
    SearchPlan plan;
    std::string &out = plan.match;
    int near_depth = -1, depth = 0;
    for (std::size_t at = 0; at < query.size();) {
        const char c = query[at];
        if (blank(c) || c == '{' || c == '}' || c == '(' || c == ')' || (c == ',' && near_depth >= 0)) {
            if (c == '(')
                ++depth;
            if (c == ')' && --depth == near_depth)
                near_depth = -1;
            out += c;
            ++at;
            continue;
        }
        if (c == '"') {
            // As written, doubled quotes and all; a phrase followed by "*"
            // is a beginning.
            std::size_t end = at + 1;
            std::string text;
            while (end < query.size() && (query[end] != '"' || (end + 1 < query.size() && query[end + 1] == '"'))) {
                text += query[end];
                end += query[end] == '"' ? 2 : 1;
            }
            if (end >= query.size()) {
                // FTS5 names what is wrong.
                out.append(query, at, std::string::npos);
                break;
            }
            if (characters(text) < 3)
                return SearchPlan{"", "", "", too_short(phrase(text))};
            const bool beginning = end + 1 < query.size() && query[end + 1] == '*';
            out += beginning ? "^" : "";
            out.append(query, at, end + 1 - at);
            at = end + 1 + (beginning ? 1 : 0);
            continue;
        }
        std::size_t end = at;
        while (end < query.size() && !word_ends(query[end]) && !(near_depth >= 0 && query[end] == ','))
            ++end;
        std::string word = query.substr(at, end - at);
        at = end;
        if (word == "AND" || word == "OR" || word == "NOT") {
            out += word;
            continue;
        }
        if (word == "NEAR" && end < query.size() && query[end] == '(') {
            out += word;
            near_depth = depth;
            continue;
        }
        if (near_depth >= 0 && word.find_first_not_of("0123456789") == std::string::npos) {
            out += word; // NEAR's distance
            continue;
        }
        // A column's name (or a brace's list of them) and its colon.
        const std::size_t column = word[0] == ':' ? 1 : column_length(word, 0);
        out.append(word, 0, column);
        std::string term = word.substr(column);
        if (term.empty())
            continue;
        bool beginning = false;
        if (term[0] == '^') {
            beginning = true;
            term.erase(0, 1);
        }
        if (!term.empty() && term.back() == '*') {
            beginning = true;
            term.pop_back();
        }
        if (characters(term) < 3)
            return SearchPlan{"", "", "", too_short(word)};
        if (beginning)
            out += '^';
        out += phrase(term);
    }
    return plan;
}

// The literal runs of a LOAD pattern that every name it finds holds: up
// to its first "*" (which ends it), between its "?"s.
static std::string candidate(const std::string &pattern)
{
    const std::string literal = pattern.substr(0, pattern.find('*'));
    const std::size_t first = literal.find('?');
    if (characters(literal.substr(0, first)) >= 3) {
        std::string beginning = "^";
        return beginning.append(phrase(literal.substr(0, first)));
    }
    std::string longest;
    for (std::size_t at = 0; at <= literal.size();) {
        std::size_t end = literal.find('?', at);
        if (end == std::string::npos)
            end = literal.size();
        if (characters(literal.substr(at, end - at)) > characters(longest))
            longest = literal.substr(at, end - at);
        at = end + 1;
    }
    return characters(longest) >= 3 ? phrase(longest) : "";
}

SearchPlan plan_search(const std::string &query)
{
    if (query.empty())
        return SearchPlan{"", "", "", "find needs a query, or a name to find"};
    if (in_query_language(query))
        return language_plan(query);
    SearchPlan plan;
    if (query.find_first_of("*?") != std::string::npos) {
        plan.pattern = query;
        // The names that it finds as a whole, and those that its last part
        // finds below a folder or a partition.
        const std::string whole = candidate(query);
        const std::size_t slash = query.rfind('/');
        const std::string last = slash == std::string::npos ? whole : candidate(query.substr(slash + 1));
        if (!whole.empty() && !last.empty())
            plan.match = whole == last ? "name:" + whole : "name:" + whole + " OR name:" + last;
    } else if (characters(query) >= 3) {
        plan.match = phrase(query);
    } else {
        plan.part = query;
    }
    return plan;
}

static bool matches(const std::string &pattern, const std::string &name)
{
    return load_name_matches(pattern.data(), pattern.size(), reinterpret_cast<const std::uint8_t *>(name.data()),
                             static_cast<unsigned>(name.size()));
}

static std::vector<std::string> parts_of(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(separator, at)) != std::string::npos; at = next + 1)
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

bool pattern_finds(const std::string &pattern, const std::string &stored_name, const std::string &path,
                   const std::string &inner)
{
    if (matches(pattern, stored_name))
        return true;
    if (pattern.find('/') == std::string::npos)
        return false;
    const std::size_t level = inner.rfind("::");
    const std::string place = inner.empty() ? path : level == std::string::npos ? inner : inner.substr(level + 2);
    const std::vector<std::string> wanted = parts_of(pattern, '/'), have = parts_of(place, '/');
    if (have.size() < wanted.size())
        return false;
    const std::size_t skip = have.size() - wanted.size();
    for (std::size_t i = 0; i + 1 < wanted.size(); ++i)
        if (!matches(wanted[i], have[skip + i]))
            return false;
    // The name by its place's typed form, or by its stored bytes.
    return matches(wanted.back(), have.back()) || matches(wanted.back(), stored_name);
}
