#pragma once

// Shows the hour-glass cursor for its lifetime unless it already shows; restores the cursor on
// every path.
class HourGlass {
public:
    HourGlass();
    ~HourGlass();
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
    void Restore();  // puts the previous cursor back now, before the end of the scope

private:
    bool pushed_ = false;
};
