#include "listener.h"

namespace zelbo {

DigiListener& nullListener() {
    static DigiListener none;
    return none;
}

}  // namespace zelbo
