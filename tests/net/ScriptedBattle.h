// A battle played by a script instead of players, recorded message by message as it goes: what
// the record and replay tests and the replay benchmark run on.
#pragma once

class Forces;
class RecordWriter;

// Writes the full state, then plays: up to maxMoves stacks step into the empty hex below them,
// an objective value and the weather change, a hex is refreshed and the casualty lists sent.
// Answers how many moves were made.
int PlayScriptedBattle(Forces& played, RecordWriter& writer, int maxMoves);
