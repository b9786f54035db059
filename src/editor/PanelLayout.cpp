#include "editor/BorvingePanel.h"
#include "editor/PanelLayout.h"

// Placeholder layout; the slot table follows.
void BorvingePanel::resized() {}

int panelSectionOfRow (int) noexcept { return 0; }
