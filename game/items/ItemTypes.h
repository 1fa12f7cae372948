// Registration of the item classes with the field registry, so that files can name them.
#pragma once

/// Registers ItemData, Item, ItemComplex and MergeSequence.
void RegisterItemTypes();
