// The record's tile list, kept end to end in one buffer: changing an entry to a text of another
// length, or to a text of the list itself, leaves every other entry as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/TileEntries.h"

TEST(TileEntries, ChangedEntriesLeaveTheOthersAsTheyWere) {
    TileEntries list{"1,1,a", "2,2,bb", "3,3,ccc"};
    list.Set(1, "2,2,a longer name");
    list.Set(0, list[2]);   // a view of the list itself, longer than the entry it replaces
    list.push_back(list[1]);
    list.Set(2, "");
    EXPECT_EQ(list, (std::vector<std::string>{"3,3,ccc", "2,2,a longer name", "", "2,2,a longer name"}));
    list.Set(3, list[0].substr(0, 3));   // shorter, from the front of the buffer
    EXPECT_EQ(list, (std::vector<std::string>{"3,3,ccc", "2,2,a longer name", "", "3,3"}));
}
