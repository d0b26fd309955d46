// Base of everything the engine owns and hands out weak handles to.
#pragma once

#include <memory>

namespace fh {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    std::shared_ptr<Object> sharedFromThisBase() { return shared_from_this(); }
};

}  // namespace fh
