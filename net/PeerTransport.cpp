// The peer transport interface; its signals are generated beside this file.
#include "PeerTransport.h"
