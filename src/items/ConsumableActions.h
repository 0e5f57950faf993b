#pragma once
// Body and limb actions of what is eaten, drunk, swallowed, injected or put
// on a limb: food, drinks, medicine, syringes and the neural booster.
// Registered with ItemActions before any catalogue build binds them.
class Body;
class Item;

namespace consumable_actions {

// Food and drink (FoodActions.cpp).
void RegisterFood();
// Injections, pills, creams, medicinal drinks, blood bags and the neural
// booster (MedicineActions.cpp).
void RegisterMedicine();

// Turns an item into another in the slot it occupies (dropped, the new one
// made at its place and picked up into the same slot).
void ReplaceItem(Body* b, Item* item, const char* newId);

inline void RegisterAll() {
  RegisterFood();
  RegisterMedicine();
}

}  // namespace consumable_actions
