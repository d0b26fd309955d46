// The profile's country picker: steps through a list of countries and shows the
// current one in the label that the profile stores from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class CountryPicker : public fh::Component {
    FH_COMPONENT(CountryPicker)
public:
    std::vector<std::string> countries;
    int32_t index = 0;
    fh::Ref<fh::Text> CountryName;

    void describe(fh::Describe& d) override;

    // Control handlers of the picker's arrows.
    void Next();
    void Previous();

private:
    void showCurrent();
};
