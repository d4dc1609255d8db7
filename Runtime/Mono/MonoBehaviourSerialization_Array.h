#pragma once

#include "Runtime/Mono/MonoBehaviourSerialization.h"

// Transfers an array field, or a list field as its items array, of context.instance.
template <class TransferFunction>
void TransferScriptArrayField(ScriptFieldContext& context, MonoClassField* field, MonoType* type,
                              TransferFunction& transfer);

// A stored element count that cannot be right (negative, or more elements than the bytes left
// can hold when each takes bytes, or past a fixed cap when they may take none) reads as 0.
bool IsPlausibleElementCount(int64_t count, size_t minimumElementSize, size_t bytesLeft);

extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, StreamWriteTransfer&);
extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, StreamReadTransfer&);
extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*,
                                              StreamReadSwapTransfer&);
extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*,
                                              ReferenceRemapTransfer&);
extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, TypeTreeTransfer&);
extern template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, SafeBinaryRead&);
