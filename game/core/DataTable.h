#pragma once
// The common shape of the game's keyed data tables: an ordered list of rows (`_param`) and a
// dictionary from key to row (`_hash`) that the first lookup fills. Building the dictionary
// also turns the two characters backslash and "n" in a row's texts into line breaks, in the
// row itself, so that happens once per row for the life of the table.
//
// A row type provides: `key`, `static const std::vector<std::string>& Columns()`,
// `static Row FromFields(std::vector<std::string>&&)` and `void ReplaceLineBreaks()`.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/CsvTable.h"

namespace table_text {
// Every backslash followed by "n" in `text` becomes a line break.
inline void ReplaceLineBreaks(std::string& text) {
    size_t at = text.find("\\n");
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (; at != std::string::npos; at = text.find("\\n", from)) {
        out.append(text, from, at - from);
        out.push_back('\n');
        from = at + 2;
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}
}   // namespace table_text

template <class Row>
class DataTable {
public:
    std::vector<Row> _param;   // the rows in file order

    // `tableName` is the table's own name ("Localize"); `source` where its rows came from.
    explicit DataTable(std::string tableName, std::string source = {})
        : _tableName(std::move(tableName)), _source(std::move(source)) {}

    const std::string& TableName() const { return _tableName; }
    const std::string& Source() const { return _source; }

    // The row of `key`; a key that is not in the table throws TableError naming both.
    Row& GetParam(const std::string& key) {
        if (Row* row = FindParam(key)) return *row;
        throw TableError(Describe() + ": missing key \"" + key + "\"");
    }
    // The row of `key`, or nullptr.
    Row* FindParam(const std::string& key) {
        BuildIndex();
        auto it = _hash.find(key);
        return it == _hash.end() ? nullptr : &_param[it->second];
    }
    bool HasKey(const std::string& key) { return FindParam(key) != nullptr; }

    // Fills the dictionary when it is empty. Two rows with one key throw TableError, and the
    // dictionary stays empty so every later lookup fails the same way.
    void BuildIndex() {
        if (!_hash.empty()) return;
        for (size_t i = 0; i < _param.size(); ++i) {
            Row& row = _param[i];
            row.ReplaceLineBreaks();
            auto [it, added] = _hash.emplace(row.key, i);
            if (!added) {
                size_t first = it->second;
                _hash.clear();
                throw TableError(Describe() + ": duplicate key \"" + row.key + "\" (" + Where(first) + " and " + Where(i) +
                                 ")");
            }
        }
    }

    // Replaces the rows with those of a parsed CSV file (header = Row::Columns()).
    void SetRows(const CsvTable& csv) {
        _param.clear();
        _lines.clear();
        _hash.clear();
        _source = csv.Name();
        for (const auto& r : csv.Rows()) {
            std::vector<std::string> fields = r.fields;
            _param.push_back(Row::FromFields(std::move(fields)));
            _lines.push_back(r.line);
        }
    }
    void LoadFile(const std::string& path) { SetRows(CsvTable::Load(path, Row::Columns())); }
    void LoadText(const std::string& text, const std::string& source) {
        SetRows(CsvTable::Parse(text, source, Row::Columns()));
    }

protected:
    std::string Describe() const { return _source.empty() ? _tableName + " table" : _tableName + " table " + _source; }
    std::string Where(size_t index) const {
        return index < _lines.size() ? "line " + std::to_string(_lines[index]) : "row " + std::to_string(index + 1);
    }

    std::unordered_map<std::string, size_t> _hash;   // key -> position in _param
    std::vector<int> _lines;                         // file line of each loaded row
    std::string _tableName;
    std::string _source;
};
