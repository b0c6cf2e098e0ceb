// What a person's release of a press on a table tile does (the display's tile press hook, set
// where the person takes the seat). A drag that carries a concealed tile out of its place
// re-arranges the hand by position; one that lifts it onto the table in the person's own turn
// throws it (as the Discard button would). A click marks or unmarks a tile for a Charleston pass
// (three at most, jokers never, any number in the optional pass), or selects the tile to throw (a
// second click deselects it). A click on the discard just thrown takes one's own back (while the
// take-back is allowed) or claims another's: the one meld it completes goes through the bar's
// claim handler, else a hint says why not. Nothing here changes the game but through the game's selection and
// the actions bar's handlers; sound 0 confirms, sound 1 refuses. Main thread only.
#pragma once

class tMJManager;
class tMJTile;

void gMJPersonTileRelease(tMJManager& table, tMJTile& tile, bool dragged);
