"""En bankkonto og reglene for å sette inn og ta ut penger."""


class Konto:
    """En konto med eier og saldo."""

    def __init__(self, eier):
        """Åpner en tom konto for eieren."""
        self.eier = eier
        self.saldo = 0

    def sett_inn(self, belop):
        """Legger beløpet til saldoen. Beløp som ikke er positive, avvises."""
        self.sjekk_belop(belop)
        self.saldo += belop

    def ta_ut(self, belop):
        """Trekker beløpet fra saldoen. Saldoen går aldri under null."""
        self.sjekk_belop(belop)
        if belop > self.saldo:
            raise ValueError("for lite penger")
        self.saldo -= belop

    def sjekk_belop(self, belop):
        """Avviser et beløp som ikke er positivt."""
        if belop <= 0:
            raise ValueError("beløpet må være positivt")
