#pragma once
// Body and limb actions of what is eaten, drunk, swallowed, injected or put
// on a limb: food, drinks, medicine, syringes and the neural booster.
// Registered with ItemActions before any catalogue build binds them.
namespace consumable_actions {

// Food and drink (FoodActions.cpp).
void RegisterFood();
// Injections, pills, creams, medicinal drinks, blood bags and the neural
// booster (MedicineActions.cpp).
void RegisterMedicine();

inline void RegisterAll() {
  RegisterFood();
  RegisterMedicine();
}

}  // namespace consumable_actions
