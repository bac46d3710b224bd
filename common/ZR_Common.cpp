// Anchor of the common library until its first sources land.
