#include "listener.h"

namespace zelbo {

namespace {

class NullListener final : public DigiListener {
public:
    bool mayFail() const override { return false; }
};

}  // namespace

DigiListener& nullListener() {
    static NullListener none;
    return none;
}

}  // namespace zelbo
