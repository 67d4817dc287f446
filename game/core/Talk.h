#pragma once
// The lines bunnies say: key kind + "_" + line (0..6), an optional pair of answer pictures and,
// per language, the line and the replies to the two answers.
#include <string>
#include <vector>

#include "game/core/DataTable.h"

struct TalkParam {
    std::string key;
    std::string image1;
    std::string image2;
    std::string talk_ja;
    std::string a1_ja;
    std::string a2_ja;
    std::string talk_en;
    std::string a1_en;
    std::string a2_en;
    std::string talk_zhtw;
    std::string a1_zhtw;
    std::string a2_zhtw;

    static const std::vector<std::string>& Columns();
    static TalkParam FromFields(std::vector<std::string>&& f);
    void ReplaceLineBreaks();   // the nine language texts; the picture names stay as they are
};

class Talk : public DataTable<TalkParam> {
public:
    using Param = TalkParam;

    Talk() : DataTable("Talk") {}
    static Talk LoadFromFile(const std::string& path);

    // Logs "getparam key " + key, then the row of `key` (TableError when missing).
    Param& GetParam(const std::string& key);
};
