/*
 * Turns a Zoom menu command into the store's four margins and the bitmap's zoom factor, and saves
 * and puts back that pair of settings. Taking CurrentZoom before ApplyZoomCommand gives
 * RestoreZoom the values to return to.
 */
#include "sheet/zoom.h"

#include "store/store.h"

void ApplyZoomCommand(Store& store, ZoomCommand command, QSize scrollBox, int& zoomFactor)
{
    const int width = scrollBox.width();
    const int height = scrollBox.height();
    if (command != ZoomCommand::Centred) {
        // Shifts start from the plain margins, so they never add up.
        store.ResetMargins();
    }
    // Every command but Times2 to Times4 leaves the factor at 1, so a shift or a centring also
    // undoes any magnification.
    zoomFactor = 1;
    switch (command) {
    case ZoomCommand::Centred:
        // With an 800 by 600 scroll box the margins become 200, 200, 150 and 150. Integer division
        // drops any remainder.
        store.MarginLeft = width / 4;
        store.MarginRight = width / 4;
        store.MarginTop = height / 4;
        store.MarginBottom = height / 4;
        break;
    case ZoomCommand::ShiftLeft:
        store.MarginRight = width / 3;
        break;
    case ZoomCommand::ShiftRight:
        store.MarginLeft = width / 3;
        break;
    case ZoomCommand::ShiftUp:
        store.MarginBottom = height / 3;
        break;
    case ZoomCommand::ShiftDown:
        store.MarginTop = height / 3;
        break;
    case ZoomCommand::Times1:
        break;
    case ZoomCommand::Times2:
        zoomFactor = 2;
        break;
    case ZoomCommand::Times3:
        zoomFactor = 3;
        break;
    case ZoomCommand::Times4:
        zoomFactor = 4;
        break;
    }
}

ZoomSetting CurrentZoom(const Store& store, int zoomFactor)
{
    return {zoomFactor, store.MarginLeft, store.MarginRight, store.MarginTop, store.MarginBottom};
}

void RestoreZoom(Store& store, const ZoomSetting& setting, int& zoomFactor)
{
    zoomFactor = setting.ZoomFactor;
    store.MarginLeft = setting.MarginLeft;
    store.MarginRight = setting.MarginRight;
    store.MarginTop = setting.MarginTop;
    store.MarginBottom = setting.MarginBottom;
}
