#pragma once
// The Zoom menu's commands: the bitmap's size factor and the four margins
// that the fit keeps free around the drawing.

#include <QSize>
#include <cstdint>

class Store;

enum class ZoomCommand {
    Centred,    // all four margins a quarter of the scroll box
    ShiftLeft,  // a wide right margin
    ShiftRight, // a wide left margin
    ShiftUp,    // a wide bottom margin
    ShiftDown,  // a wide top margin
    Times1,
    Times2,
    Times3,
    Times4,
};

// Sets the margins and the zoom factor for the command; scrollBox is the
// scroll box's outer size. The caller refreshes keeping the cursors.
void ApplyZoomCommand(Store& store, ZoomCommand command, QSize scrollBox, int& zoomFactor);

// The zoom factor and the margins in force, as a zoom command found them.
struct ZoomSetting {
    int ZoomFactor = 1;
    int32_t MarginLeft = 0;
    int32_t MarginRight = 0;
    int32_t MarginTop = 0;
    int32_t MarginBottom = 0;
};

ZoomSetting CurrentZoom(const Store& store, int zoomFactor);
// Puts a setting back, when the refresh of a zoom command has failed.
void RestoreZoom(Store& store, const ZoomSetting& setting, int& zoomFactor);
