#pragma once
// The Configure sheet's pages by tab index (0 Applications ... 7 Local
// Advanced); null for an index without a page.
class CPropertyPage;

CPropertyPage* CreateConfigurePage(int index);
