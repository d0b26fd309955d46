// A label worded for the device it is read on: its touch wording on a screen
// that takes touches, its keyboard wording in a window. Chosen each time the
// label shows.
#pragma once

#include <string>

#include "platform/Component.h"

class DeviceWords : public fh::Component {
    FH_COMPONENT(DeviceWords)
public:
    std::string touch;
    std::string keys;
    void onEnable() override;
};
