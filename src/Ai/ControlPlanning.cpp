// The computer opponent's order planning: objectives rated, orders given from the postures
// and worked down the order of battle, scripts, reserves, arrivals and withdrawals.
#include "Control.h"

void Control::Prime() {}
bool Control::PlanNext(AIOrder&, XCList<AIOrder>&) { return false; }
void Control::PlaceOrder(const AIOrder&, const XCList<AIOrder>&) {}
void Control::RefreshGroups() {}
void Control::StoreOrder(const AIOrder&) {}
void Control::StoreOrderFront(const AIOrder&) {}
