// The store's display names the cards of the picture test show: account 1
// is "Kestrel", any other "Marlow". Kept apart from the dialog's headers,
// whose player records the persona lookup's header also declares.
#pragma once

void MatchingTest_NamePersonas(bool on);
