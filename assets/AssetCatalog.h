#pragma once
// Registers every model, picture atlas and sound of the game with the asset registry. Call it
// once at start-up (and again after AssetRegistry::Clear); builders run on first use.
void RegisterGameAssets();
