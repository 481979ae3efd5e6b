#pragma once
// Column widths are kept in pixels and edited in characters. With d the
// width of "0" and o the font's overhang: pixels = (d - o) * n + o + 4, and
// back by integer division truncating toward zero.

namespace kq::ui {

class GridWidthConversion {
  public:
    GridWidthConversion(int digitWidth, int overhang);

    int pixels(int characters) const;
    int characters(int pixels) const;

  private:
    int step_;  // d - o, at least 1
    int overhang_;
};

}  // namespace kq::ui
