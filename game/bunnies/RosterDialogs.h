#pragma once
// Makes the bunny studio and the bunny dialogs (list, page, naming) with the scene.
class RosterDialogs {
public:
    static void Build();
};
