#include "economy/PlayerData.h"

void PlayerData::describe(fh::Describe& d) {
    // The rows are scene data; tools see how many there are.
    d.fieldPtr("mydata", fh::RefListField{[this] { return mydata.size(); },
                                          [](size_t) -> fh::Object* { return nullptr; }, [](size_t) { return true; }});
}
