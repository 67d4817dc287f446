/*
 * Builds talk rows by position: Columns, FromFields and the members of TalkParam share one order,
 * so a new column must go into the same place in all three.
 */
#include "game/core/Talk.h"

#include "engine/core/Log.h"

const std::vector<std::string>& TalkParam::Columns() {
    static const std::vector<std::string> columns{"key",     "image1", "image2", "talk_ja",   "a1_ja",   "a2_ja",
                                                  "talk_en", "a1_en",  "a2_en",  "talk_zhtw", "a1_zhtw", "a2_zhtw"};
    return columns;
}

// Reads f[0] to f[11] unchecked, so the caller must pass at least twelve fields.
TalkParam TalkParam::FromFields(std::vector<std::string>&& f) {
    return TalkParam{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]),  std::move(f[5]),
                     std::move(f[6]), std::move(f[7]), std::move(f[8]), std::move(f[9]), std::move(f[10]), std::move(f[11])};
}

void TalkParam::ReplaceLineBreaks() {
    for (std::string* text : {&talk_ja, &a1_ja, &a2_ja, &talk_en, &a1_en, &a2_en, &talk_zhtw, &a1_zhtw, &a2_zhtw})
        table_text::ReplaceLineBreaks(*text);
}

Talk Talk::LoadFromFile(const std::string& path) {
    Talk table;
    table.LoadFile(path);
    return table;
}

Talk::Param& Talk::GetParam(const std::string& key) {
    Log::Line("getparam key " + key);
    // The qualified name matters: a bare GetParam would call this method again without end.
    return DataTable::GetParam(key);
}
