/*
 * Loads and stores the designer's settings under one INI section, with one key per field. read()
 * starts from the struct's defaults, reads each key with the same default, then pulls the values
 * it range-checks back into range before returning. write() stores each field under the key read()
 * uses for it, without checking.
 */
#include "ui/designer/DesignerSettings.h"

#include "core/IniFile.h"

namespace kq::ui {

namespace {
constexpr const char* kSection = "KQDesigner";
}

DesignerSettings DesignerSettings::read(const core::IniFile& ini) {
    DesignerSettings s;
    // Any stored mode other than 1 reads as 0, so only the two modes the status bar knows can
    // arrive.
    s.StatusBarMode = ini.readInteger(kSection, "StatusBarMode", 0) == 1 ? 1 : 0;
    s.AllowBlockEdit = ini.readBool(kSection, "AllowBlockEdit", true);
    s.GridSizeX = ini.readInteger(kSection, "GridSizeX", 4);
    s.GridSizeY = ini.readInteger(kSection, "GridSizeY", 4);
    s.KeyboardMoveX = ini.readInteger(kSection, "KeyboardMoveX", 1);
    s.KeyboardMoveY = ini.readInteger(kSection, "KeyboardMoveY", 1);
    s.ComponentFrameColor = ini.readInteger(kSection, "ComponentFrameColor", labels::clGray);
    s.ComponentFrameStyle = ini.readInteger(kSection, "ComponentFrameStyle", labels::psDot);
    // A style outside psSolid..psDot falls back to psDot, the same as the default, so the options
    // dialog's three-row style box always has a matching row.
    if (s.ComponentFrameStyle < labels::psSolid || s.ComponentFrameStyle > labels::psDot)
        s.ComponentFrameStyle = labels::psDot;
    s.ShowComponentFrames = ini.readBool(kSection, "ShowComponentFrames", true);
    s.ShowBandNames = ini.readBool(kSection, "ShowBandNames", true);
    s.BandNameColor = ini.readInteger(kSection, "BandNameFont.Color", labels::clSilver);
    s.Ruler = ini.readBool(kSection, "QReport.Page.Ruler", true);
    s.Units = ini.readInteger(kSection, "Units", 0);
    // Units outside 0..4 falls back to 0.
    if (s.Units > 4 || s.Units < 0) s.Units = 0;
    s.Top = ini.readInteger(kSection, "Top", 0);
    s.Left = ini.readInteger(kSection, "Left", 0);
    s.Height = ini.readInteger(kSection, "Height", 0);
    s.Width = ini.readInteger(kSection, "Width", 0);
    s.Reverse = ini.readBool(kSection, "Reverse", false);
    // A grid or step below one pixel would stop snapping and moving.
    if (s.GridSizeX < 1) s.GridSizeX = 1;
    if (s.GridSizeY < 1) s.GridSizeY = 1;
    if (s.KeyboardMoveX < 1) s.KeyboardMoveX = 1;
    if (s.KeyboardMoveY < 1) s.KeyboardMoveY = 1;
    return s;
}

void DesignerSettings::write(core::IniFile& ini) const {
    // Values are written back exactly as held, so a Units or StatusBarMode set elsewhere is stored
    // unchecked and only corrected on the next read().
    ini.writeInteger(kSection, "StatusBarMode", StatusBarMode);
    ini.writeBool(kSection, "AllowBlockEdit", AllowBlockEdit);
    ini.writeInteger(kSection, "GridSizeX", GridSizeX);
    ini.writeInteger(kSection, "GridSizeY", GridSizeY);
    ini.writeInteger(kSection, "KeyboardMoveX", KeyboardMoveX);
    ini.writeInteger(kSection, "KeyboardMoveY", KeyboardMoveY);
    ini.writeInteger(kSection, "ComponentFrameColor", ComponentFrameColor);
    ini.writeInteger(kSection, "ComponentFrameStyle", ComponentFrameStyle);
    ini.writeBool(kSection, "ShowComponentFrames", ShowComponentFrames);
    ini.writeBool(kSection, "ShowBandNames", ShowBandNames);
    ini.writeInteger(kSection, "BandNameFont.Color", BandNameColor);
    ini.writeBool(kSection, "QReport.Page.Ruler", Ruler);
    ini.writeInteger(kSection, "Units", Units);
    ini.writeInteger(kSection, "Top", Top);
    ini.writeInteger(kSection, "Left", Left);
    ini.writeInteger(kSection, "Height", Height);
    ini.writeInteger(kSection, "Width", Width);
    ini.writeBool(kSection, "Reverse", Reverse);
}

}  // namespace kq::ui
