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
        <source>Fit page</source>
        <translation>Page entière</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Pleine largeur</translation>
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
    <message>
        <source>entity (W_Entite)</source>
        <translation>entité (W_Entite)</translation>
    </message>
    <message>
        <source>activity (W_Act)</source>
        <translation>activité (W_Act)</translation>
    </message>
    <message>
        <source>fund code</source>
        <translation>code de caisse</translation>
    </message>
    <message>
        <source>Impression: the period (W_Periode) &quot;%1&quot; is not YYYYMM (six digits, the month 01 to 12); nothing was billed</source>
        <translation>Impression : la période (W_Periode) « %1 » n&apos;est pas AAAAMM (six chiffres, le mois de 01 à 12) ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the period (W_Periode) &quot;%1&quot;: the year %2 is not between %3 and %4; nothing was billed</source>
        <translation>Impression : la période (W_Periode) « %1 » : l&apos;année %2 n&apos;est pas entre %3 et %4 ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the %1 is empty; nothing was billed</source>
        <translation>Impression : le champ %1 est vide ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the %1 &quot;%2&quot; holds a blank; nothing was billed</source>
        <translation>Impression : le champ %1 « %2 » contient un blanc ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the %1 &quot;%2&quot; holds a double quote; nothing was billed</source>
        <translation>Impression : le champ %1 « %2 » contient un guillemet ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the %1 &quot;%2&quot; holds a multi-value mark; nothing was billed</source>
        <translation>Impression : le champ %1 « %2 » contient une marque multivaluée ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: no fund in W_Requete (elements 1 to 4); nothing was billed</source>
        <translation>Impression : aucune caisse dans W_Requete (éléments 1 à 4) ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: at most four funds in a run, W_Requete holds %1; nothing was billed</source>
        <translation>Impression : au plus quatre caisses par édition, W_Requete en contient %1 ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the fund &quot;%1&quot; is not a paying fund of this database (ORGPRISECHARGE holds %2); nothing was billed</source>
        <translation>Impression : la caisse « %1 » n&apos;est pas une caisse payeuse de cette base (ORGPRISECHARGE contient %2) ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Impression: the day of the change to the euro (CONSTANTESPAIE item 1, attribute 9) is &quot;%1&quot;, not a day number: the run cannot tell francs from euros; nothing was billed</source>
        <translation>Impression : le jour du passage à l&apos;euro (CONSTANTESPAIE article 1, attribut 9) est « %1 », pas un numéro de jour : l&apos;édition ne peut distinguer les francs des euros ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the entity (W_Entite) &quot;%1&quot; is not this database&apos;s: its département&apos;s texts (TABLES %2) are entity %3&apos;s; nothing was billed</source>
        <translation>Impression : l&apos;entité (W_Entite) « %1 » n&apos;est pas celle de cette base : les textes de son département (TABLES %2) sont ceux de l&apos;entité %3 ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: the database handed in (TheDatabase) is not a Talbreno store, whose lock keeps two runs of a login apart and whose transaction undoes a preview; nothing was billed</source>
        <translation>Impression : la base transmise (TheDatabase) n&apos;est pas une base Talbreno, dont le verrou sépare deux éditions d&apos;un même utilisateur et dont la transaction annule un aperçu ; rien n&apos;a été facturé</translation>
    </message>
    <message>
        <source>Impression: %2 %3, attribute %4, value %5: the text &quot;%1&quot; is %6 characters, more than the %7 its place on the statements has room for; nothing was billed</source>
        <translation>Impression : %2 %3, attribut %4, valeur %5 : le texte « %1 » fait %6 caractères, plus que les %7 que sa place sur les bordereaux peut contenir ; rien n&apos;a été facturé</translation>
    </message>
</context>
<context>
    <name>talbreno::qt::QtUtility</name>
    <message>
        <source>Replace the file?</source>
        <translation>Remplacer le fichier ?</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it with the statements of this run?</source>
        <translation>%1 existe déjà. Le remplacer par les bordereaux de cette édition ?</translation>
    </message>
</context>
</TS>
