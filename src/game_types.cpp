// Registers every game component type with the engine.
