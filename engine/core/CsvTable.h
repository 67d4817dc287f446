#pragma once
// A data table read from a UTF-8 CSV file: the first line is the header, each further line one
// row. Quoting follows RFC 4180 (a field in double quotes may hold commas, line breaks and
// doubled quotes). Every fault in the file throws TableError with the table's name and line.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CsvTable {
public:
    struct Row {
        std::vector<std::string> fields;
        int line = 0;   // line of the file where the row starts (the header is line 1)
    };

    // Parses `text`; the header must name exactly `columns`, in that order. `name` is used in
    // every error message (a file path or a table name).
    static CsvTable Parse(const std::string& text, const std::string& name, const std::vector<std::string>& columns);
    // Reads and parses the file at `path`; the path is the table's name in messages.
    static CsvTable Load(const std::string& path, const std::vector<std::string>& columns);

    const std::string& Name() const { return _name; }
    const std::vector<std::string>& Columns() const { return _columns; }
    const std::vector<Row>& Rows() const { return _rows; }

private:
    std::string _name;
    std::vector<std::string> _columns;
    std::vector<Row> _rows;
};
