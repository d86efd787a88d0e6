<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>talbreno::qt::PreviewDialog</name>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>Reprint of statements billed already: printing them again bills nothing.</source>
        <translation>Réimpression de bordereaux déjà facturés : les imprimer de nouveau ne facture rien.</translation>
    </message>
    <message>
        <source>Provisional: nothing is billed until you print. The statement numbers may still change.</source>
        <translation>Provisoire : rien n&apos;est facturé avant l&apos;impression. Les numéros des bordereaux peuvent encore changer.</translation>
    </message>
    <message>
        <source>Statements: %1    Invoices: %2</source>
        <translation>Bordereaux : %1    Factures : %2</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>talbreno::qt::TalbrenoWidget</name>
    <message>
        <source>Statements written to %1</source>
        <translation>Bordereaux enregistrés dans %1</translation>
    </message>
</context>
</TS>
