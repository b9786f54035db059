#pragma once

// The panel section a parameter row's control is placed in: 1 rhythm (the text frame), 2 pitch,
// 3 voice, 4 vocoder, 5 effect; 0 for the header controls and for a row with no control.
// Read from the same slot table that places the controls.
int panelSectionOfRow (int row) noexcept;
