// What find makes of what it is given: a name as it is typed, found as it
// stands or by LOAD's patterns, or a query of FTS5's language.
#pragma once

#include <string>

// How the catalogue is searched for one query. Every field that is not
// empty narrows the answer; a record is an answer when it meets them all.
struct SearchPlan {
    std::string match;    // an FTS5 query that each answer matches
    std::string pattern;  // a LOAD pattern that each answer's name (or place) matches
    std::string part;     // a text, under three characters, that each answer's name holds
    std::string problem;  // why the query cannot be answered, one line; "" when it can
};

// A query in the query language: it has a double quote or a brace, a word
// AND, OR or NOT, NEAR( or a column's name and a colon (as name:ELITE).
// Anything else is a name as it is typed.
bool in_query_language(const std::string &query);

// The plan for a query. In the query language, each word is quoted for
// FTS5 (so that MP64.MAIN is the text it is), WORD* is a beginning
// (^"WORD") and a word under three characters is refused. A name as typed
// is an FTS5 phrase over every column; with "*" or "?", a LOAD pattern
// (with a phrase of its letters, where it has three in a row, to find the
// candidates); under three characters, a part of the names.
SearchPlan plan_search(const std::string &query);

// Whether a LOAD pattern finds a record: against the name's stored bytes,
// as petpeek-show matches names; and, where the pattern has a "/",
// part by part against the last parts of its place (after the last "::"
// of inner, or the path when inner is empty), so that PART/NAME finds a
// file in a D81 partition and FOLDER/NAME a file below a folder.
bool pattern_finds(const std::string &pattern, const std::string &stored_name, const std::string &path,
                   const std::string &inner);
