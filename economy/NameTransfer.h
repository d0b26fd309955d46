// The profile's name and country: stored in "PlayerName" and "CountryName" and
// shown in the name labels of the menus. A name is at most kNameLimit
// characters wherever it is taken in (the entry box, the stored name read
// back): that many of the widest letters still fit the narrowest name label.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

class NameTransfer : public fh::Component {
    FH_COMPONENT(NameTransfer)
public:
    static constexpr size_t kNameLimit = 10;

    std::string TheName;
    fh::Ref<fh::InputField> inputFeild;  // the name entry box
    fh::Ref<fh::Text> TextDisplay;
    fh::Ref<fh::Text> playerName;
    fh::Ref<fh::Text> TextDisplay2;
    fh::Ref<fh::Text> TextDisplay3;
    fh::Ref<fh::Text> TextDisplay4;
    fh::Ref<fh::Button> ok;
    std::string TheCountry;
    fh::Ref<fh::Text> CountryName;  // the country picker's shown text
    fh::Ref<fh::Text> DisplayCountry;

    void describe(fh::Describe& d) override;
    void start() override;

    // Control handlers of the profile panel.
    void StoreName();
    void StoreCountry();
    void showbutton();

private:
    void showName(const std::string& name);
};
