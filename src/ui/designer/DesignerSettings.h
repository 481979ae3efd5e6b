#pragma once
// The designer's own settings in the KQDesigner section of kq7.ini: status
// bar mode, snap grid, keyboard steps, element frames, band names, rulers,
// the unit, the work area and the remembered print order.

#include "labels/ElementStyle.h"
#include "labels/TColor.h"

namespace kq::core {
class IniFile;
}

namespace kq::ui {

struct DesignerSettings {
    int StatusBarMode = 0;  // 0 pixels, 1 the layout's unit
    bool AllowBlockEdit = true;
    int GridSizeX = 4, GridSizeY = 4;
    int KeyboardMoveX = 1, KeyboardMoveY = 1;
    labels::TColor ComponentFrameColor = labels::clGray;
    int ComponentFrameStyle = labels::psDot;
    bool ShowComponentFrames = true;
    bool ShowBandNames = true;
    labels::TColor BandNameColor = labels::clSilver;
    bool Ruler = true;
    int Units = 0;
    int Top = 0, Left = 0, Height = 0, Width = 0;  // 0: the window's own
    bool Reverse = false;

    static DesignerSettings read(const core::IniFile& ini);
    void write(core::IniFile& ini) const;
};

}  // namespace kq::ui
